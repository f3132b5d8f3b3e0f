/*
 * Turns the plan, the markers and the agent's progress into "key=value" text and back. Writers put
 * free text on one line, and readers gather the lines into a map before they check the values. A
 * plan is accepted whole or not at all, since it steers changes to the disk, while a progress text
 * with a known step keeps its good fields and drops the bad ones. The key names appear in both
 * writer and reader, so change them together.
 */
#include "modern_plan/reinstall_plan.h"

#include <array>
#include <charconv>
#include <map>

#include "util/key_value_lines.h"

namespace starsail {

namespace {

// Indexed by the value of AgentStep, so the order must match the enum. The names are also what the
// progress text stores: after a renaming, a text with the old name reads as no progress.
constexpr std::array<std::string_view, 7> stepNames = {"none",    "verified",    "defaultSet", "oldSystemKept",
                                                        "applied", "bootWritten", "done"};

// "key=value" lines into a map; the last of a repeated key wins.
std::map<std::string, std::string, std::less<>> keyValues(std::string_view text) {
  std::map<std::string, std::string, std::less<>> values;
  forEachKeyValue(text, [&](std::string_view key, std::string_view value) { values[std::string(key)] = value; });
  return values;
}

// The whole text must be one number in range: "12" gives 12, while "", "12x", "+12" and a value
// too large for the type give nullopt.
template <typename Number>
std::optional<Number> number(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Upper-case digits are refused, so equal tokens or digests are also equal as plain strings.
bool isLowerHex(std::string_view text, std::size_t length) {
  return text.size() == length && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

bool isGuid(std::string_view text) {
  // 38 is 36 characters and two braces. The search starts behind the opening brace and must stop
  // first at index 37, the closing one, so a brace or other foreign character in between fails.
  return text.size() == 38 && text.front() == '{' && text.back() == '}' &&
         text.find_first_not_of("0123456789abcdefABCDEF-", 1) == 37;
}

// A path from a volume's root: starts with one backslash, no drive, no "..", no colon.
bool isRootPath(std::string_view path) {
  // Two leading backslashes would name a network or device path rather than one on the volume.
  if (path.size() < 2 || path[0] != '\\' || path[1] == '\\') return false;
  if (path.find(':') != std::string_view::npos || path.find('\n') != std::string_view::npos) return false;
  std::size_t start = 1;
  // The bound includes size() so that a trailing backslash is caught: for "\a\" the second round
  // starts at 3, finds an empty part and refuses. For "\a" the loop ends after one round.
  while (start <= path.size()) {
    const auto end = std::min(path.find('\\', start), path.size());
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

// A value is one line: a line break in a name or a reason becomes a space.
std::string oneLine(std::string_view text) {
  // Without this, a reason such as "x", a line break and "failed=1" would be read back as two
  // fields. CR LF becomes two spaces.
  std::string line(text);
  for (char& c : line)
    if (c == '\r' || c == '\n') c = ' ';
  return line;
}

}  // namespace

std::string markerFileName(VolumeRole role) {
  switch (role) {
    case VolumeRole::store: return "\\starsail-store.marker";
    case VolumeRole::target: return "\\starsail-target.marker";
    case VolumeRole::boot: return "\\starsail-boot.marker";
  }
  return {};
}

std::string markerText(std::string_view token) { return "token=" + std::string(token) + "\r\n"; }

std::string tokenOfMarker(std::string_view text) {
  const auto values = keyValues(text);
  const auto token = values.find("token");
  // 32 digits is what newStagingToken makes, four words of eight.
  return token != values.end() && isLowerHex(token->second, 32) ? token->second : std::string();
}

std::string planText(const ReinstallPlan& plan) {
  std::string text;
  // Values pass through oneLine here, so a field added below cannot break the line format.
  const auto line = [&](std::string_view key, std::string_view value) {
    text.append(key).append("=").append(oneLine(value)).append("\r\n");
  };
  // parsePlan refuses any other number, so raise it in both places when the meaning of a field
  // changes.
  line("format", "1");
  line("token", plan.token);
  line("firmware", plan.firmware == Firmware::uefi ? "uefi" : "bios");
  line("image", plan.image);
  line("imageBytes", std::to_string(plan.imageBytes));
  line("imageSha256", plan.imageSha256);
  line("index", std::to_string(plan.index));
  line("edition", plan.edition);
  line("editionBytes", std::to_string(plan.editionBytes));
  line("cleanInstall", plan.cleanInstall ? "1" : "0");
  line("entry", plan.entry);
  line("ramdiskOptions", plan.ramdiskOptions);
  return text;
}

std::optional<ReinstallPlan> parsePlan(std::string_view text) {
  const auto values = keyValues(text);
  const auto field = [&](std::string_view key) -> std::optional<std::string> {
    const auto found = values.find(key);
    if (found == values.end()) return std::nullopt;
    return found->second;
  };
  // A missing format gives nullopt, which also differs from "1" and is refused.
  if (field("format") != "1") return std::nullopt;
  ReinstallPlan plan;
  const auto token = field("token"), firmware = field("firmware"), image = field("image"),
             imageBytes = field("imageBytes"), sha = field("imageSha256"), index = field("index"),
             edition = field("edition"), editionBytes = field("editionBytes"), clean = field("cleanInstall"),
             entry = field("entry"), options = field("ramdiskOptions");
  // Presence is tested before the content of each field, as reading an absent optional would be
  // undefined. The edition's name may be empty, since it is just shown on the screen.
  if (!token || !isLowerHex(*token, 32) || !firmware || (*firmware != "uefi" && *firmware != "bios") || !image ||
      !isRootPath(*image) || !imageBytes || !sha || !isLowerHex(*sha, 64) || !index || !edition || !editionBytes ||
      !clean || (*clean != "0" && *clean != "1") || !entry || !isGuid(*entry) || !options || !isGuid(*options))
    return std::nullopt;
  const auto bytes = number<std::uint64_t>(*imageBytes);
  const auto editionSize = number<std::uint64_t>(*editionBytes);
  const auto indexNumber = number<int>(*index);
  // An image of 0 bytes is refused, but an edition size of 0 is accepted. The index counts from 1,
  // so 0 fails.
  if (!bytes || *bytes == 0 || !editionSize || !indexNumber || *indexNumber < 1) return std::nullopt;
  plan.token = *token;
  plan.firmware = *firmware == "uefi" ? Firmware::uefi : Firmware::bios;
  plan.image = *image;
  plan.imageBytes = *bytes;
  plan.imageSha256 = *sha;
  plan.index = *indexNumber;
  plan.edition = *edition;
  plan.editionBytes = *editionSize;
  plan.cleanInstall = *clean == "1";
  plan.entry = *entry;
  plan.ramdiskOptions = *options;
  return plan;
}

// There is no range check: the step must be one of the enumerators, 0 to 6.
std::string_view stepName(AgentStep step) { return stepNames[static_cast<std::size_t>(step)]; }

std::string progressText(const AgentProgress& progress) {
  std::string text = "step=" + std::string(stepName(progress.step)) + "\r\n";
  // Empty and false fields are left out; parseProgress reads their absence as the same defaults.
  if (!progress.oldSystemFolder.empty()) text += "oldSystemFolder=" + progress.oldSystemFolder + "\r\n";
  if (!progress.previousDefault.empty()) text += "previousDefault=" + progress.previousDefault + "\r\n";
  text += "attempts=" + std::to_string(progress.attempts) + "\r\n";
  if (progress.failed) text += "failed=1\r\n";
  if (progress.rolledBack) text += "rolledBack=1\r\n";
  if (!progress.reason.empty()) text += "reason=" + oneLine(progress.reason) + "\r\n";
  return text;
}

// The step decides first: without a known one nothing else is used. After that a bad folder or
// GUID stays empty and an unreadable attempt count becomes 0, without losing the rest.
AgentProgress parseProgress(std::string_view text) {
  const auto values = keyValues(text);
  AgentProgress progress;
  const auto step = values.find("step");
  if (step == values.end()) return progress;
  bool known = false;
  for (std::size_t i = 0; i < stepNames.size(); ++i)
    if (stepNames[i] == step->second) {
      progress.step = static_cast<AgentStep>(i);
      known = true;
    }
  // Returns a fresh value, so a failure or attempt count next to an unknown step is not reported.
  if (!known) return {};
  const auto value = [&](std::string_view key) {
    const auto found = values.find(key);
    return found == values.end() ? std::string() : found->second;
  };
  const std::string folder = value("oldSystemFolder");
  // The same check as for the plan's image, so an absolute path with a drive or one with ".." is
  // dropped.
  if (!folder.empty() && isRootPath(folder)) progress.oldSystemFolder = folder;
  if (isGuid(value("previousDefault"))) progress.previousDefault = value("previousDefault");
  progress.attempts = number<int>(value("attempts")).value_or(0);
  progress.failed = value("failed") == "1";
  progress.rolledBack = value("rolledBack") == "1";
  progress.reason = value("reason");
  return progress;
}

}  // namespace starsail
