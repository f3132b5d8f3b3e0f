/*
 * Turns the argument lists of the two programs into an action and a filter. Text that does not
 * parse ends as a UsageError, so a mistyped target never widens to all partitions.
 */
#include "tools/letters/show_command.h"

#include "tools/cli/arguments.h"

namespace starsail::tools {
namespace {

// One side of "d:p": "-1" is every disk or partition, otherwise a number from 1 to 999.
struct TargetNumber {
  bool valid = false;
  std::optional<unsigned> value;  // empty: all
};

// An invalid side and "all" both have an empty value, so callers must check valid first. "12"
// gives 12, "-1" gives all, and "0", "+1" and "1000" are invalid.
TargetNumber targetNumber(std::wstring_view text) {
  if (text == L"-1") return {true, std::nullopt};
  // Three digits at most also keep the sum below from overflowing.
  if (text.empty() || text.size() > 3) return {};
  unsigned value = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return {};
    value = value * 10 + static_cast<unsigned>(c - L'0');
  }
  if (value == 0) return {};
  return {true, value};
}

std::optional<PartitionFilter> parseTarget(std::wstring_view target) {
  std::size_t colon = target.find(L':');
  if (colon == std::wstring_view::npos) return std::nullopt;
  TargetNumber disk = targetNumber(target.substr(0, colon));
  // A second colon stays in this part and fails the digit check, so "1:2:3" is refused.
  TargetNumber partition = targetNumber(target.substr(colon + 1));
  if (!disk.valid || !partition.valid) return std::nullopt;
  return PartitionFilter{disk.value, partition.value};
}

}  // namespace

ShowCommand parseShowDriveArguments(const std::vector<std::wstring_view>& arguments) {
  if (arguments.empty()) return {ShowAction::AssignLetters, {}};
  if (arguments.size() == 1 && asksForHelp(arguments[0])) return {ShowAction::PrintUsage, {}};
  return {ShowAction::UsageError, {}};
}

ShowCommand parsePecmdArguments(const std::vector<std::wstring_view>& arguments) {
  if (arguments.size() == 1 && asksForHelp(arguments[0])) return {ShowAction::PrintUsage, {}};
  if (arguments.size() == 2 && sameWord(arguments[0], L"show")) {
    if (auto filter = parseTarget(arguments[1])) return {ShowAction::AssignLetters, *filter};
  }
  return {ShowAction::UsageError, {}};
}

}  // namespace starsail::tools
