// The restore onto a partition other than the running system's: Ghost for Windows writes the
// image at once, and the machine restarts.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace starsail {

// The notice when Ghost for Windows cannot be had here; nothing when it can. Writes nothing.
std::optional<std::string_view> liveRestoreRefusal();

// Writes ghost32.exe to the Windows folder when it is not there, runs the restore, reports it
// done and restarts. When Ghost cannot be written or started, shows why and does not restart.
void restoreLive(const std::string& imagePath, const std::string& targetRef);

}  // namespace starsail
