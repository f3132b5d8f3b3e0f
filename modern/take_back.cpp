/*
 * Keeps the undo actions of a staging as a stack and runs them from the top.
 */
#include "modern/take_back.h"

#include "platform/log.h"

namespace starsail {

void TakeBack::add(std::string what, std::function<bool()> undo) { steps_.push_back({std::move(what), std::move(undo)}); }

bool TakeBack::undoAll() {
  bool all = true;
  while (!steps_.empty()) {
    Step step = std::move(steps_.back());
    // Removed before it runs, so no step is tried twice.
    steps_.pop_back();
    const bool undone = step.undo();
    logLine((undone ? "taken back: " : "could not take back: ") + step.what);
    // A failed step does not stop the older ones.
    all = all && undone;
  }
  return all;
}

}  // namespace starsail
