/*
 * Builds the bcdedit, bcdboot and mountvol command lines, runs them and judges them by their exit
 * codes. Each bcdedit call names its store, so the path from bootStorePath() has to be known
 * first, and on UEFI that takes the letter from mountEfiPartition(). Only bootManagerDefault()
 * reads what a program printed, through defaultInListing().
 */
#include "agent/boot_store.h"

#include <algorithm>
#include <cctype>

#include "agent/agent_volumes.h"
#include "platform/disks.h"
#include "platform/log.h"
#include "platform/process.h"

namespace starsail {
namespace {

// A GUID's 36 characters and two braces make 38. The search starts behind the opening brace, so
// the first character that is neither hex digit nor hyphen must be the closing brace at index 37.
// Where the hyphens stand is not checked.
bool isGuidText(std::string_view text) {
  return text.size() == 38 && text.front() == '{' && text.back() == '}' &&
         text.find_first_not_of("0123456789abcdefABCDEF-", 1) == 37;
}

// Runs the command line; true on exit code 0. runConsoleProgram logs the line and the exit code.
bool ran(const std::string& commandLine) { return runConsoleProgram(commandLine).succeeded(); }

std::string bcdedit(std::string_view store, std::string_view rest) {
  return "bcdedit /store " + std::string(store) + " " + std::string(rest);
}

}  // namespace

std::string bootStorePath(Firmware firmware, char letter) {
  return driveOf(letter) + (firmware == Firmware::uefi ? "\\EFI\\Microsoft\\Boot\\BCD" : "\\Boot\\BCD");
}

// Goes line by line and wants white space right after the name, so "defaultx {guid}" is passed
// over. A value that is no GUID does not end the search.
std::string defaultInListing(std::string_view listing) {
  while (!listing.empty()) {
    const auto end = listing.find('\n');
    std::string_view line = listing.substr(0, end);
    // A last line without a newline empties the listing, which ends the loop.
    listing.remove_prefix(end == std::string_view::npos ? listing.size() : end + 1);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.remove_suffix(1);
    // The element names stay English in every language of bcdedit; only headings are translated.
    if (line.substr(0, 7) != "default" || line.size() < 8 || !std::isspace(static_cast<unsigned char>(line[7])))
      continue;
    const auto value = line.find_first_not_of(" \t", 7);
    if (value != std::string_view::npos && isGuidText(line.substr(value))) return std::string(line.substr(value));
  }
  return {};
}

std::optional<std::string> bootManagerDefault(std::string_view store) {
  // /v: every identifier as its GUID, never a name such as {current}.
  const ProgramRun run = runConsoleProgram(bcdedit(store, "/enum {bootmgr} /v"));
  if (!run.succeeded()) return std::nullopt;
  return defaultInListing(run.output);
}

bool setBootDefault(std::string_view store, std::string_view entry) {
  return ran(bcdedit(store, "/default " + std::string(entry)));
}

bool deleteBootEntry(std::string_view store, std::string_view entry) {
  return ran(bcdedit(store, "/delete " + std::string(entry)));
}

std::optional<char> mountEfiPartition() {
  const auto used = logicalDriveLetters();
  for (char letter = 'Z'; letter >= 'D'; --letter) {
    if (std::find(used.begin(), used.end(), letter) != used.end()) continue;
    // A refusal by mountvol ends the search; the next free letter is not tried.
    if (!ran("mountvol " + driveOf(letter) + " /s")) return std::nullopt;
    logLine("EFI system partition mounted at " + driveOf(letter));
    return letter;
  }
  logLine("no free drive letter for the EFI system partition");
  return std::nullopt;
}

void unmountEfiPartition(char letter) {
  if (!ran("mountvol " + driveOf(letter) + " /d")) logLine("could not take back " + driveOf(letter));
}

// `system` is the EFI partition's letter on UEFI and the boot volume's on BIOS.
bool writeBootFiles(char target, char system, Firmware firmware) {
  return ran("bcdboot " + driveOf(target) + "\\Windows /s " + driveOf(system) + " /f " +
             (firmware == Firmware::uefi ? "UEFI" : "BIOS"));
}

}  // namespace starsail
