// Worker threads.
#pragma once
#include <functional>

namespace starsail {

// Runs the routine on a new detached thread; nothing waits for it.
void startThread(std::function<void()> routine);

}  // namespace starsail
