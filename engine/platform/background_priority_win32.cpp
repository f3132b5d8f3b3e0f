/*
 * Lowers only the calling thread, to two steps below normal priority.
 */
#include <windows.h>

#include "engine/core/background_priority.h"

namespace starsail::engine {

void lowerCurrentThreadPriority() { ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_LOWEST); }

}  // namespace starsail::engine
