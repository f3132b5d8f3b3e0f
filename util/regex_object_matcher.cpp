#include "util/regex_object_matcher.h"

#include <algorithm>
#include <cstdint>

namespace starsail::regex_object {
namespace {

constexpr std::uint32_t restoreSlot = UINT32_MAX;
constexpr std::uint32_t stateFailed = UINT32_MAX - 1;

struct OutOfSteps {};

char32_t foldAscii(char32_t c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }
bool isWordChar(char32_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool isLineBreak(char32_t c) { return c == '\n' || c == '\r'; }

bool inRanges(const CharClass& cls, char32_t c) {
  return std::any_of(cls.ranges.begin(), cls.ranges.end(),
                     [c](const auto& range) { return c >= range.first && c <= range.second; });
}

}  // namespace

Searcher::Searcher(const Program& program, std::u32string_view text, std::uint64_t stepBudget)
    : prog_(program), text_(text), budget_(stepBudget) {
  if (prog_.hasBackReference || prog_.splits.empty()) return;
  // Per Split, one row of positions for each count of unmoved loop passes (0..depth).
  const std::uint64_t row = std::uint64_t(text_.size()) + 1;
  std::uint64_t total = 0;
  splitStates_.reserve(prog_.splits.size());
  for (const SplitInfo& split : prog_.splits) {
    splitStates_.push_back(std::size_t(total));
    total += (std::uint64_t(split.depth) + 1) * row;
    if (total > maxMemoBits) {
      splitStates_.clear();
      return;
    }
  }
  failed_.assign(std::size_t(total), false);
}

SearchResult Searcher::search(std::size_t from) {
  if (gaveUp_) return SearchResult::GaveUp;
  slots_.assign(prog_.slotCount, unset);
  try {
    for (std::size_t start = from; start <= text_.size(); ++start) {
      // A match leaves its path on the stack; what it had not finished is not a failure.
      stack_.clear();
      // A failed attempt undoes everything it set, so the slots are unset again for the next.
      if (run(0, start, 0)) return SearchResult::Found;
    }
  } catch (const OutOfSteps&) {
    gaveUp_ = true;
    return SearchResult::GaveUp;
  }
  return SearchResult::NotFound;
}

void Searcher::spend(std::uint64_t steps) {
  steps_ += steps;
  if (steps_ > budget_) throw OutOfSteps{};
}

// Runs from pc at pos; the frames below `base` belong to an enclosing run.
bool Searcher::run(std::uint32_t pc, std::size_t pos, std::size_t base) {
  for (;;) {
    spend(1);
    const Instruction& in = prog_.code[pc];
    bool ok = true;
    switch (in.op) {
      case Op::Char:
        ok = pos < text_.size() && sameChar(text_[pos], char32_t(in.a));
        ++pos, ++pc;
        break;
      case Op::Any:
        ok = pos < text_.size() && text_[pos] != '\n';
        ++pos, ++pc;
        break;
      case Op::Class:
        ok = pos < text_.size() && classHas(prog_.classes[in.a], text_[pos]);
        ++pos, ++pc;
        break;
      case Op::LineStart:
        ok = pos == 0 || (prog_.multiline && isLineBreak(text_[pos - 1]));
        ++pc;
        break;
      case Op::LineEnd:
        ok = pos == text_.size() || (prog_.multiline && isLineBreak(text_[pos]));
        ++pc;
        break;
      case Op::WordBoundary:
      case Op::NotWordBoundary:
        ok = atWordBoundary(pos) == (in.op == Op::WordBoundary);
        ++pc;
        break;
      case Op::BackReference:
        ok = matchBackReference(in.a, pos);
        ++pc;
        break;
      case Op::Save:
        stack_.push_back({restoreSlot, in.a, slots_[in.a]});
        slots_[in.a] = pos;
        ++pc;
        break;
      case Op::SkipIfNoProgress:
        ok = slots_[in.a] != pos;
        ++pc;
        break;
      case Op::Split:
        if (!failed_.empty()) {
          const std::size_t state = stateIndex(prog_.splits[in.c], in.c, pos);
          if (failed_[state]) {
            ok = false;
            break;
          }
          // Popped once both branches have failed: the state is then known to fail.
          stack_.push_back({stateFailed, 0, state});
        }
        stack_.push_back({in.b, 0, pos});
        pc = in.a;
        break;
      case Op::Jump:
        pc = in.a;
        break;
      case Op::Lookahead:
        ok = lookahead(pc, pos);
        pc = in.b;
        break;
      case Op::Match:
        return true;
    }
    if (!ok && !backtrack(pc, pos, base)) return false;
  }
}

// Loop marks only grow inwards (an inner pass starts within the outer one), so the unmoved
// passes are the innermost few: walk out until a mark lies behind pos.
std::size_t Searcher::stateIndex(const SplitInfo& split, std::uint32_t index, std::size_t pos) const {
  std::size_t unmoved = 0;
  for (std::uint32_t loop = split.loop; loop != noLoop && slots_[prog_.loops[loop].mark] == pos;
       loop = prog_.loops[loop].parent)
    ++unmoved;
  return splitStates_[index] + unmoved * (text_.size() + 1) + pos;
}

bool Searcher::sameChar(char32_t a, char32_t b) const {
  return a == b || (prog_.ignoreCase && foldAscii(a) == foldAscii(b));
}

bool Searcher::classHas(const CharClass& cls, char32_t c) const {
  bool found = inRanges(cls, c);
  if (!found && prog_.ignoreCase) {
    const char32_t lower = foldAscii(c);
    const char32_t upper = (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c;
    found = (lower != c && inRanges(cls, lower)) || (upper != c && inRanges(cls, upper));
  }
  return found != cls.negated;
}

bool Searcher::atWordBoundary(std::size_t pos) const {
  const bool before = pos > 0 && isWordChar(text_[pos - 1]);
  const bool after = pos < text_.size() && isWordChar(text_[pos]);
  return before != after;
}

// A group that took no part matches the empty text, as in ECMAScript.
bool Searcher::matchBackReference(std::uint32_t group, std::size_t& pos) {
  const std::size_t start = slots_[2 * group];
  const std::size_t end = slots_[2 * group + 1];
  if (start == unset || end == unset) return true;
  const std::size_t length = end - start;
  if (text_.size() - pos < length) return false;
  spend(length);
  for (std::size_t k = 0; k < length; ++k)
    if (!sameChar(text_[start + k], text_[pos + k])) return false;
  pos += length;
  return true;
}

// The sub-program is atomic: its first success counts and its other choices are dropped.
// Groups set inside a positive lookahead stay set, undoably, as the rest of the match sees them.
bool Searcher::lookahead(std::uint32_t pc, std::size_t pos) {
  const bool positive = prog_.code[pc].a == 1;
  const std::size_t base = stack_.size();
  // A failed run has popped everything above base and so undone its captures.
  if (!run(pc + 1, pos, base)) return !positive;
  if (positive) {  // keep only the undo records, in order, for the outer run's backtracking
    std::size_t kept = base;
    for (std::size_t k = base; k < stack_.size(); ++k)
      if (stack_[k].pc == restoreSlot) stack_[kept++] = stack_[k];
    stack_.resize(kept);
    return true;
  }
  while (stack_.size() > base) {  // the body matched, so a negative lookahead fails: undo it
    const Frame frame = stack_.back();
    stack_.pop_back();
    if (frame.pc == restoreSlot) slots_[frame.slot] = frame.value;
  }
  return false;
}

bool Searcher::backtrack(std::uint32_t& pc, std::size_t& pos, std::size_t base) {
  while (stack_.size() > base) {
    const Frame frame = stack_.back();
    stack_.pop_back();
    if (frame.pc == restoreSlot) {
      slots_[frame.slot] = frame.value;
    } else if (frame.pc == stateFailed) {
      failed_[frame.value] = true;
    } else {
      pc = frame.pc;
      pos = frame.value;
      return true;
    }
  }
  return false;
}

}  // namespace starsail::regex_object
