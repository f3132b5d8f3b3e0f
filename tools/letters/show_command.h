// The command lines of SHOWDRIVE.EXE and PECMD.EXE.
//
//   SHOWDRIVE.EXE              letters for every letterless partition of the fixed disks
//   PECMD.EXE SHOW d:p         the same for disk d, partition p (from 1; -1 for all)
//   either with /? (or -?, /h, --help)   usage only
// Anything else is a usage error: the usage is printed and nothing changes.
#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "tools/letters/letter_plan.h"

namespace starsail::tools {

enum class ShowAction { AssignLetters, PrintUsage, UsageError };

struct ShowCommand {
  ShowAction action = ShowAction::UsageError;
  PartitionFilter filter;
};

// Arguments after the program name.
ShowCommand parseShowDriveArguments(const std::vector<std::wstring_view>& arguments);
ShowCommand parsePecmdArguments(const std::vector<std::wstring_view>& arguments);

}  // namespace starsail::tools
