// Running a compiled pattern: a backtracking matcher that keeps its choice points on the heap,
// so the length of the text never turns into depth of the call stack.
//
// Plain backtracking takes exponential time on patterns like "(a*)*b" or "(a|a)*c" that fail
// over a long text. Two things keep the matcher in check:
//  - It remembers failures. A state at a Split is (the Split, the position, how many of the
//    guarded loop passes around it have not moved yet); once every way on from a state has been
//    tried without reaching the end of the program, reaching that state again fails at once.
//    Captures do not change the outcome, because only back references and SkipIfNoProgress read
//    them, and the count covers SkipIfNoProgress. So each state is explored at most once per
//    subject: what one start position learnt holds for the next, and for the following searches
//    of a global execute. Programs with back references are not remembered (their outcome does
//    depend on the captures), nor programs whose table of states would exceed maxMemoBits.
//  - A step budget per subject for what remembering cannot bound (back references, lookaheads
//    tried again and again, very large programs): past it the search gives up.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "util/regex_object_program.h"

namespace starsail::regex_object {

inline constexpr std::size_t unset = static_cast<std::size_t>(-1);

// The largest table of remembered failures, in states (bits): 32 MiB.
inline constexpr std::uint64_t maxMemoBits = std::uint64_t(1) << 28;

// The instructions a subject of `length` code points may cost: a fixed allowance (about a tenth
// of a second), plus per character far more than a well-behaved pattern spends (the probe
// patterns take a few steps per character).
inline constexpr std::uint64_t defaultStepBudget(std::size_t length) {
  return 20'000'000 + 1000 * std::uint64_t(length);
}

enum class SearchResult { Found, NotFound, GaveUp };

// One subject, searched as often as a global execute needs.
class Searcher {
 public:
  Searcher(const Program& program, std::u32string_view text, std::uint64_t stepBudget);

  // The leftmost match that starts at or after `from`. Once the budget is spent the search gives
  // up, and so does every later one.
  SearchResult search(std::size_t from);
  // After Found: the start and end of the whole match and of every group (unset for a group
  // that took no part), then the loop marks.
  const std::vector<std::size_t>& slots() const { return slots_; }
  // Instructions run so far, over all searches.
  std::uint64_t steps() const { return steps_; }
  bool remembersFailures() const { return !failed_.empty(); }

 private:
  // A choice point (resume at pc with pos), an undo record (put `value` back into `slot`), or the
  // end of what was tried from remembered state `value`.
  struct Frame {
    std::uint32_t pc;
    std::uint32_t slot;
    std::size_t value;
  };

  bool run(std::uint32_t pc, std::size_t pos, std::size_t base);
  bool backtrack(std::uint32_t& pc, std::size_t& pos, std::size_t base);
  bool lookahead(std::uint32_t pc, std::size_t pos);
  bool matchBackReference(std::uint32_t group, std::size_t& pos);
  std::size_t stateIndex(const SplitInfo& split, std::uint32_t index, std::size_t pos) const;
  void spend(std::uint64_t steps);

  bool sameChar(char32_t a, char32_t b) const;
  bool classHas(const CharClass& cls, char32_t c) const;
  bool atWordBoundary(std::size_t pos) const;

  const Program& prog_;
  std::u32string_view text_;
  std::vector<std::size_t> slots_;
  std::vector<Frame> stack_;
  std::vector<bool> failed_;             // the remembered states; empty when nothing is remembered
  std::vector<std::size_t> splitStates_;  // per Split: where its states start in failed_
  std::uint64_t steps_ = 0;
  std::uint64_t budget_;
  bool gaveUp_ = false;
};

}  // namespace starsail::regex_object
