// Gives letterless partitions of the fixed disks a drive letter until the next restart.
//
// The letter is a DOS device name defined for this logon session (DefineDosDevice with the
// volume's device path); nothing is written to any disk or to the registry, and Windows forgets
// the letter when the session ends. Only volumes without any drive letter or mount point are
// touched (letterlessVolumes, letter_plan.h), and only letters nobody uses are handed out,
// from Z: downwards, so the letters Windows gives new USB sticks from the front stay free.
#pragma once
#include <string_view>

#include "tools/letters/show_command.h"

namespace starsail::tools {

// Prints one line per volume given a letter (or not given one, and why).
// Result: 0 when every chosen volume got its letter (or none needed one), 1 otherwise.
int assignTemporaryLetters(const PartitionFilter& filter);

// Carries out a parsed SHOWDRIVE or PECMD command line: the usage (exit code 0 when asked for,
// 2 after a usage error; nothing changes either way) or the letters.
int runShowCommand(const ShowCommand& command, std::wstring_view usage);

}  // namespace starsail::tools
