#include "util/regex_object_matcher.h"

#include <algorithm>
#include <cstdint>

namespace starsail::regex_object {
namespace {

constexpr std::uint32_t kRestoreSlot = UINT32_MAX;

// A choice point (resume at pc with pos) or an undo record (put `value` back into `slot`).
struct Frame {
  std::uint32_t pc;
  std::uint32_t slot;
  std::size_t value;
};

char32_t foldAscii(char32_t c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }
bool isWordChar(char32_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool isLineBreak(char32_t c) { return c == '\n' || c == '\r'; }

bool inRanges(const CharClass& cls, char32_t c) {
  return std::any_of(cls.ranges.begin(), cls.ranges.end(),
                     [c](const auto& range) { return c >= range.first && c <= range.second; });
}

class Matcher {
 public:
  Matcher(const Program& program, std::u32string_view text, std::vector<std::size_t>& slots)
      : prog_(program), text_(text), slots_(slots) {}

  // A fresh attempt of the whole program at pos.
  bool run(std::uint32_t pc, std::size_t pos) {
    stack_.clear();
    return run(pc, pos, 0);
  }

 private:
  // Runs from pc at pos; the choice points below `base` belong to an enclosing run.
  bool run(std::uint32_t pc, std::size_t pos, std::size_t base) {
    for (;;) {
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
          stack_.push_back({kRestoreSlot, in.a, slots_[in.a]});
          slots_[in.a] = pos;
          ++pc;
          break;
        case Op::SkipIfNoProgress:
          ok = slots_[in.a] != pos;
          ++pc;
          break;
        case Op::Split:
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

  bool sameChar(char32_t a, char32_t b) const {
    return a == b || (prog_.ignoreCase && foldAscii(a) == foldAscii(b));
  }

  bool classHas(const CharClass& cls, char32_t c) const {
    bool found = inRanges(cls, c);
    if (!found && prog_.ignoreCase) {
      const char32_t lower = foldAscii(c);
      const char32_t upper = (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c;
      found = (lower != c && inRanges(cls, lower)) || (upper != c && inRanges(cls, upper));
    }
    return found != cls.negated;
  }

  bool atWordBoundary(std::size_t pos) const {
    const bool before = pos > 0 && isWordChar(text_[pos - 1]);
    const bool after = pos < text_.size() && isWordChar(text_[pos]);
    return before != after;
  }

  // A group that took no part matches the empty text, as in ECMAScript.
  bool matchBackReference(std::uint32_t group, std::size_t& pos) const {
    const std::size_t start = slots_[2 * group];
    const std::size_t end = slots_[2 * group + 1];
    if (start == kUnset || end == kUnset) return true;
    const std::size_t length = end - start;
    if (text_.size() - pos < length) return false;
    for (std::size_t k = 0; k < length; ++k)
      if (!sameChar(text_[start + k], text_[pos + k])) return false;
    pos += length;
    return true;
  }

  // The sub-program is atomic: its first success counts and its other choices are dropped.
  // Groups set inside a positive lookahead stay set, undoably, as the rest of the match sees them.
  bool lookahead(std::uint32_t pc, std::size_t pos) {
    const bool positive = prog_.code[pc].a == 1;
    const std::vector<std::size_t> before = slots_;
    const std::size_t base = stack_.size();
    const bool matched = run(pc + 1, pos, base);
    stack_.resize(base);
    if (!matched || !positive) {
      slots_ = before;
      return matched == positive;
    }
    for (std::uint32_t slot = 0; slot < slots_.size(); ++slot)
      if (slots_[slot] != before[slot]) stack_.push_back({kRestoreSlot, slot, before[slot]});
    return true;
  }

  bool backtrack(std::uint32_t& pc, std::size_t& pos, std::size_t base) {
    while (stack_.size() > base) {
      const Frame frame = stack_.back();
      stack_.pop_back();
      if (frame.pc == kRestoreSlot) {
        slots_[frame.slot] = frame.value;
        continue;
      }
      pc = frame.pc;
      pos = frame.value;
      return true;
    }
    return false;
  }

  const Program& prog_;
  std::u32string_view text_;
  std::vector<std::size_t>& slots_;
  std::vector<Frame> stack_;
};

}  // namespace

bool search(const Program& program, std::u32string_view text, std::size_t from, std::vector<std::size_t>& slots) {
  Matcher matcher(program, text, slots);
  for (std::size_t start = from; start <= text.size(); ++start) {
    slots.assign(program.slotCount, kUnset);
    if (matcher.run(0, start)) return true;
  }
  return false;
}

}  // namespace starsail::regex_object
