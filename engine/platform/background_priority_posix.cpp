#include <sys/resource.h>
#include <unistd.h>

#include "engine/core/background_priority.h"

namespace starsail::engine {

void lowerCurrentThreadPriority() {
  // On Linux a thread's niceness is its own: PRIO_PROCESS with the thread's id.
  ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 19);
}

}  // namespace starsail::engine
