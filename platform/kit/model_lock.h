// One lock for the whole control model: the program's threads read and write properties while
// the user-interface thread renders them. Backends are notified after the lock is released.
#pragma once
#include <mutex>

namespace starsail::kit {

std::recursive_mutex& modelLock();
using ModelGuard = std::lock_guard<std::recursive_mutex>;

}  // namespace starsail::kit
