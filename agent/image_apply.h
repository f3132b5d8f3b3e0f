// The edition applied with DISM, its progress read from what DISM prints as it goes
// ("[=====      10.0%      ]", redrawn with carriage returns).
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace starsail {

// dism /Apply-Image /ImageFile:"<image>" /Index:<n> /ApplyDir:<target>:\ .
std::string applyCommandLine(std::string_view imagePath, int index, char target);

// The last whole percentage in DISM's output ("12.3%" gives 12); -1 when there is none.
int lastPercent(std::string_view output);

// Runs DISM; true on exit code 0. `percent` follows DISM's progress.
bool applyImage(std::string_view imagePath, int index, char target, const std::function<void(int)>& percent);

}  // namespace starsail
