// The checks before the agent changes anything: the image is there, whole and the one the
// program checked (size, SHA-256), holds the chosen edition, and the target has room for it.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "modern_plan/reinstall_plan.h"

namespace starsail {

// Empty when the image passes, else why not (for the screen). `percent` follows the digest.
std::string checkImage(std::string_view imagePath, const ReinstallPlan& plan, const std::function<void(int)>& percent);

// Empty when the target has the edition's bytes and the reserve free, else why not.
std::string checkRoom(char target, const ReinstallPlan& plan);

}  // namespace starsail
