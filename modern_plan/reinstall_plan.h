// The modern reinstall's plan: what the program stages before the restart and the agent reads
// inside the recovery environment. Drive letters differ there, so every path is relative to the
// root of its volume and every volume is found by a marker file that carries the plan's token.
//
// On the store volume (the volume that holds the image):
//   \StarSail\modern\plan.ini      this plan
//   \StarSail\modern\boot.wim      the recovery image with the agent inside
//   \StarSail\modern\boot.sdi      the ramdisk's device image
//   \StarSail\modern\agent.state   how far the agent got (written by the agent)
//   \StarSail\modern\agent.log     the agent's log
// On every volume the agent needs, at its root: the marker of its role (markerFileName).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace starsail {

inline constexpr std::string_view modernFolder = "\\StarSail\\modern";  // on the store volume
inline constexpr std::string_view planFileName = "plan.ini";
inline constexpr std::string_view bootImageName = "boot.wim";
inline constexpr std::string_view bootSdiName = "boot.sdi";
inline constexpr std::string_view agentStateName = "agent.state";
inline constexpr std::string_view agentLogName = "agent.log";
// Inside the boot image: the agent and its token, which it looks for on the volumes.
inline constexpr std::string_view agentFolderInImage = "\\StarSail";
inline constexpr std::string_view agentExeName = "StarSailAgent.exe";
inline constexpr std::string_view agentTokenFileName = "agent.token";

// Room the target keeps beyond the edition's files: the page file, the first updates and the
// logs of the first start. The program checks it before the restart, the agent again.
inline constexpr std::uint64_t targetReserveBytes = std::uint64_t(2) << 30;

enum class VolumeRole { store, target, boot };

// "\starsail-store.marker", "\starsail-target.marker", "\starsail-boot.marker" at the root of
// the volume; the file holds "token=<token>\r\n". One volume may carry several roles. On UEFI
// there is no boot marker: the agent mounts the EFI system partition (mountvol /s).
std::string markerFileName(VolumeRole role);
std::string markerText(std::string_view token);
// The token a marker holds; empty for anything else.
std::string tokenOfMarker(std::string_view text);

enum class Firmware { bios, uefi };

struct ReinstallPlan {
  std::string token;          // 32 lower-case hex digits, new for every staging
  Firmware firmware = Firmware::uefi;
  std::string image;          // the WIM or ESD, from the store volume's root: "\StarSail\Win11.wim"
  std::uint64_t imageBytes = 0;
  std::string imageSha256;    // 64 lower-case hex digits
  int index = 0;              // the edition, from 1 (DISM's /Index)
  std::string edition;        // its name, for the screen
  std::uint64_t editionBytes = 0;  // its TOTALBYTES
  bool cleanInstall = false;  // format the target volume instead of keeping the old system
  std::string entry;          // the ramdisk osloader entry, "{guid}"
  std::string ramdiskOptions; // the ramdisk options object, "{guid}"

  bool operator==(const ReinstallPlan&) const = default;
};

// One "key=value" line per field, CR LF, UTF-8.
std::string planText(const ReinstallPlan& plan);
// Nullopt when a field is missing or malformed (the agent then changes nothing).
std::optional<ReinstallPlan> parsePlan(std::string_view text);

// How far the agent got, in the order it goes. Each step is recorded once it is complete, so a
// power cut resumes at the step after the recorded one.
enum class AgentStep { none, verified, defaultSet, oldSystemKept, applied, bootWritten, done };

struct AgentProgress {
  AgentStep step = AgentStep::none;
  std::string oldSystemFolder;  // "\Windows.old" (or "\Windows.old.000", … when taken)
  std::string previousDefault;  // the boot manager's default before the agent took it, "{guid}"
  int attempts = 0;             // starts of the agent at this step (a step that keeps failing ends)
  bool failed = false;          // the agent gave up; the reason is for the program's next start
  bool rolledBack = false;      // after a failure: the old system was put back as it was
  std::string reason;           // UTF-8, one line

  bool operator==(const AgentProgress&) const = default;
};

std::string progressText(const AgentProgress& progress);
AgentProgress parseProgress(std::string_view text);  // unreadable text reads as no progress
std::string_view stepName(AgentStep step);           // "verified", "defaultSet", …

}  // namespace starsail
