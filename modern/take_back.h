// What a staging did, in order, and how to undo each step: on a failure everything done so far
// is undone, the latest first, each with a log line; once the staging is complete nothing is.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace starsail {

class TakeBack {
 public:
  TakeBack() = default;
  TakeBack(const TakeBack&) = delete;
  TakeBack& operator=(const TakeBack&) = delete;
  // Undoes what is still held (a staging left by an early return).
  ~TakeBack() { undoAll(); }

  // `undo` returns true when the step is undone.
  void add(std::string what, std::function<bool()> undo);
  // Undoes everything, the latest first; true when every step was undone.
  bool undoAll();
  // The staging is complete: nothing is undone any more.
  void keep() { steps_.clear(); }

 private:
  struct Step {
    std::string what;
    std::function<bool()> undo;
  };
  std::vector<Step> steps_;
};

}  // namespace starsail
