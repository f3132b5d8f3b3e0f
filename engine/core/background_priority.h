// Work that must not slow the transfers it runs beside (the running digest) asks for the lowest
// ordinary priority: where the processors are the limit (a fast network, few cores) the
// connections get them first; elsewhere the work runs as soon as before.
#pragma once

namespace starsail::engine {

// Lowers the calling thread's scheduling priority; nothing happens where the system refuses.
void lowerCurrentThreadPriority();

}  // namespace starsail::engine
