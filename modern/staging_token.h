// The token that ties the markers, the plan and the boot image of one staging together:
// 32 lower-case hex digits from the system's random source, new for every staging, so a marker
// left from an earlier staging or on another disk is never taken for one of this plan.
#pragma once
#include <string>

namespace starsail {

std::string newStagingToken();

}  // namespace starsail
