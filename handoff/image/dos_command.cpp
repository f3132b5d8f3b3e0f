/*
 * Fits a Ghost command into what DOS passes to a program. batchTextThatFits tries the image path
 * as given, then its short form; for each it cuts off the drive, escapes the rest, has the caller
 * build the batch text and measures the last line of that.
 */
#include "handoff/image/dos_command.h"

#include <optional>
#include <vector>

#include "handoff/notice.h"
#include "handoff/paths.h"
#include "platform/files.h"

namespace starsail {
namespace {

constexpr std::string_view programName = "Ghost.exe";

// The short form of the path: the file's own, or its folder's with the name as it is.
std::optional<std::string> shortFormOf(const std::string& path) {
  if (const auto whole = shortPathName(path)) return whole;
  const auto slash = path.find_last_of('\\');
  if (slash == std::string::npos) return std::nullopt;
  const auto folder = shortPathName(path.substr(0, slash));
  if (!folder) return std::nullopt;
  // The cut keeps the backslash: C:\Long Folder\new.gho may become C:\LONGFO~1\new.gho.
  return *folder + path.substr(slash);
}

}  // namespace

std::size_t dosCommandTailLength(std::string_view batchText) {
  // The command must be the last line with no line end after it; with one, the line found here
  // would be empty and count as 0.
  const auto lineStart = batchText.rfind('\n');
  std::string_view line = lineStart == std::string_view::npos ? batchText : batchText.substr(lineStart + 1);
  const auto name = line.find(programName);
  if (name != std::string_view::npos) line.remove_prefix(name + programName.size());
  std::size_t length = 0;
  // A doubled percent sign is stepped over but counted once: a%%b has length 3.
  for (std::size_t at = 0; at < line.size(); ++at, ++length)
    if (line[at] == '%' && at + 1 < line.size() && line[at + 1] == '%') ++at;
  return length;
}

std::string escapedForBatch(std::string_view path) {
  std::string escaped;
  for (char c : path) {
    escaped += c;
    if (c == '%') escaped += '%';
  }
  return escaped;
}

StepResult batchTextThatFits(const std::string& imagePath, const std::function<std::string(const std::string&)>& batchFor,
                             std::string& batchText) {
  std::vector<std::string> forms = {imagePath};
  if (const auto shortForm = shortFormOf(imagePath); shortForm && *shortForm != imagePath) forms.push_back(*shortForm);
  for (const std::string& form : forms) {
    const std::string text = batchFor(escapedForBatch(pathAfterDrive(form)));
    // A tail of exactly 126 still fits. batchText is set only on success.
    if (dosCommandTailLength(text) > dosCommandTailLimit) continue;
    batchText = text;
    return StepResult::done(form == imagePath ? std::string() : "the image path in DOS is the short form " + form);
  }
  return StepResult::refused(notice::imagePathTooLongForDos,
                             "the Ghost command for \"" + imagePath + "\" is longer than " +
                                 std::to_string(dosCommandTailLimit) + " characters after the program name");
}

}  // namespace starsail
