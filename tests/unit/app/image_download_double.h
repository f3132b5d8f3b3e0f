// What the test program's stand-in for the image download recorded.
#pragma once
#include <string>
#include <vector>

namespace starsail::test {

// selectedSystem at each start of the image download, in order.
extern std::vector<std::string> downloadsStarted;

}  // namespace starsail::test
