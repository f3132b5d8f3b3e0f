// Pattern text -> syntax tree -> instruction program.
#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

#include "util/regex_object_program.h"

namespace starsail::regex_object {
namespace {

// Thrown from any depth of the parser or emitter to give up on the pattern; compilePattern turns
// it into nullopt.
struct PatternError {};

constexpr int unbounded = -1;
constexpr int maxRepeatCount = 1000;
// Repeats copy their body, so nested counts multiply: "(a{1000}){1000}" would need over a million
// instructions and is refused when put reaches this size.
constexpr std::size_t maxProgramSize = 200000;
// Bounds the recursion of the parser, and with it the tree depth that canMatchEmpty and emit
// recurse over.
constexpr int maxNesting = 200;

struct Node {
  enum class Kind { Empty, Char, Any, Class, LineStart, LineEnd, WordBoundary, NotWordBoundary,
                    BackReference, Group, Lookahead, Concat, Alternation, Repeat };
  Kind kind = Kind::Empty;
  char32_t ch = 0;
  std::uint32_t index = 0;  // class, group or referenced group number; 0 = a group that does not capture
  bool positive = true;     // lookahead
  int min = 0, max = 0;     // repeat; max unbounded for no limit
  bool greedy = true;
  // One child for Group, Lookahead and Repeat, two or more for Alternation, any number for Concat,
  // where none matches the empty text.
  std::vector<Node> children;
};

Node leaf(Node::Kind kind, std::uint32_t index = 0) {
  Node n;
  n.kind = kind;
  n.index = index;
  return n;
}

Node charNode(char32_t c) {
  Node n = leaf(Node::Kind::Char);
  n.ch = c;
  return n;
}

using Ranges = std::vector<std::pair<char32_t, char32_t>>;

const Ranges digitClass = {{'0', '9'}};
const Ranges wordClass = {{'0', '9'}, {'A', 'Z'}, {'_', '_'}, {'a', 'z'}};
const Ranges spaceClass = {{'\t', '\r'}, {' ', ' '}};  // tab, line feed, vertical tab, form feed, return, space

// The gaps between the ranges, which must be ascending and disjoint: digits give 0 to '/' and ':'
// to 0x10FFFF.
Ranges complement(const Ranges& sorted) {
  Ranges out;
  char32_t next = 0;
  for (const auto& [low, high] : sorted) {
    if (low > next) out.emplace_back(next, low - 1);
    next = high + 1;
  }
  if (next <= 0x10FFFF) out.emplace_back(next, 0x10FFFF);
  return out;
}

// The class escapes \d \D \w \W \s \S; nullptr for any other letter.
const Ranges* classEscape(char32_t letter, Ranges& scratch) {
  switch (letter) {
    case 'd': return &digitClass;
    case 'w': return &wordClass;
    case 's': return &spaceClass;
    // The negated sets live in the caller's scratch, so the returned pointer is good only as long
    // as scratch is left alone.
    case 'D': return &(scratch = complement(digitClass));
    case 'W': return &(scratch = complement(wordClass));
    case 'S': return &(scratch = complement(spaceClass));
    default: return nullptr;
  }
}

bool isHex(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Expects a character that passed isHex; setting 0x20 turns 'B' into 'b', which gives 11.
int hexValue(char32_t c) { return c <= '9' ? int(c - '0') : int((c | 0x20) - 'a' + 10); }
bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }

// Capturing groups in the whole pattern, needed up front to tell "\12" (a reference) from an
// octal escape.
std::uint32_t countGroups(std::u32string_view p) {
  std::uint32_t groups = 0;
  bool inClass = false;
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (p[i] == '\\') {
      ++i;
    } else if (inClass) {
      inClass = p[i] != ']';
    } else if (p[i] == '[') {
      inClass = true;
    } else if (p[i] == '(' && (i + 1 >= p.size() || p[i + 1] != '?')) {
      ++groups;
    }
  }
  return groups;
}

// Recursive descent with one method per level: alternation, sequence, quantified atom, atom, and
// through a group back to alternation. Each takes its text from i_ onwards and leaves i_ behind
// what it consumed. Classes go to the shared table and nodes keep only their index.
class Parser {
 public:
  Parser(std::u32string_view pattern, std::vector<CharClass>& classes)
      : p_(pattern), classes_(classes), totalGroups_(countGroups(pattern)) {}

  Node parse() {
    Node root = parseAlternation();
    if (!atEnd()) throw PatternError{};  // an unbalanced ")"
    return root;
  }
  std::uint32_t groupCount() const { return groups_; }

 private:
  bool atEnd() const { return i_ >= p_.size(); }
  char32_t peek(std::size_t ahead = 0) const { return i_ + ahead < p_.size() ? p_[i_ + ahead] : 0; }
  bool accept(char32_t c) {
    if (atEnd() || p_[i_] != c) return false;
    ++i_;
    return true;
  }

  Node parseAlternation() {
    if (++depth_ > maxNesting) throw PatternError{};
    Node first = parseSequence();
    if (atEnd() || peek() != '|') {
      --depth_;
      return first;
    }
    Node alt = leaf(Node::Kind::Alternation);
    alt.children.push_back(std::move(first));
    while (accept('|')) alt.children.push_back(parseSequence());
    --depth_;
    return alt;
  }

  Node parseSequence() {
    Node seq = leaf(Node::Kind::Concat);
    while (!atEnd() && peek() != '|' && peek() != ')') seq.children.push_back(parseQuantified());
    return seq;
  }

  Node parseQuantified() {
    bool quantifiable = true;
    Node atom = parseAtom(quantifiable);
    int min = 0, max = 0;
    if (!parseQuantifier(min, max)) return atom;
    // Refuses "^*" or "\b+"; a lookahead may be repeated, as `quantifiable` stays true for groups.
    if (!quantifiable) throw PatternError{};
    Node repeat = leaf(Node::Kind::Repeat);
    repeat.min = min;
    repeat.max = max;
    repeat.greedy = !accept('?');
    repeat.children.push_back(std::move(atom));
    if (!atEnd() && (peek() == '*' || peek() == '+' || peek() == '?')) throw PatternError{};
    return repeat;
  }

  // On false i_ is back where it was. "{3}" gives 3 and 3, "{2,}" gives 2 and unbounded, and
  // "{,5}" is no count because it lacks the first number.
  bool parseQuantifier(int& min, int& max) {
    if (accept('*')) return min = 0, max = unbounded, true;
    if (accept('+')) return min = 1, max = unbounded, true;
    if (accept('?')) return min = 0, max = 1, true;
    if (peek() != '{') return false;
    // "{" that does not open a well-formed count is an ordinary character.
    const std::size_t rewind = i_++;
    if (!readNumber(min)) return i_ = rewind, false;
    max = min;
    if (accept(',')) max = readNumber(max) ? max : unbounded;
    if (!accept('}')) return i_ = rewind, false;
    if (max != unbounded && max < min) throw PatternError{};
    return true;
  }

  bool readNumber(int& value) {
    if (!isDigit(peek())) return false;
    long long n = 0;
    while (isDigit(peek())) n = std::min<long long>(n * 10 + (p_[i_++] - '0'), maxRepeatCount + 1);
    if (n > maxRepeatCount) throw PatternError{};
    value = int(n);
    return true;
  }

  Node parseAtom(bool& quantifiable) {
    const char32_t c = p_[i_++];
    switch (c) {
      case '^': quantifiable = false; return leaf(Node::Kind::LineStart);
      case '$': quantifiable = false; return leaf(Node::Kind::LineEnd);
      case '.': return leaf(Node::Kind::Any);
      case '[': return parseClass();
      case '(': return parseGroup();
      case '*': case '+': case '?': throw PatternError{};  // nothing to repeat
      case '{': {
        // Steps back so that parseQuantifier sees the brace. A real count here, as in "{2}" or
        // "a*{2}", has nothing to repeat; otherwise i_ is restored to the brace and moved past it.
        --i_;
        int min = 0, max = 0;
        if (parseQuantifier(min, max)) throw PatternError{};
        ++i_;
        return charNode('{');
      }
      case '\\': return parseEscape(quantifiable);
      default: return charNode(c);
    }
  }

  Node parseGroup() {
    Node group = leaf(Node::Kind::Group);
    if (accept('?')) {
      if (accept('=') || accept('!')) {
        group.kind = Node::Kind::Lookahead;
        group.positive = p_[i_ - 1] == '=';
      } else if (!accept(':')) {
        throw PatternError{};
      }
    } else {
      // Numbered before the body is parsed, so groups count by their opening parenthesis: in
      // "((a)b)" the outer one is 1.
      group.index = ++groups_;
    }
    group.children.push_back(parseAlternation());
    if (!accept(')')) throw PatternError{};
    return group;
  }

  Node parseEscape(bool& quantifiable) {
    if (atEnd()) throw PatternError{};
    const char32_t c = p_[i_];
    if (c == 'b' || c == 'B') {
      ++i_;
      quantifiable = false;
      return leaf(c == 'b' ? Node::Kind::WordBoundary : Node::Kind::NotWordBoundary);
    }
    Ranges scratch;
    if (const Ranges* ranges = classEscape(c, scratch)) {
      ++i_;
      CharClass cls;
      cls.ranges = *ranges;
      return addClass(std::move(cls));
    }
    if (c >= '1' && c <= '9') {  // the longest number that names a group; else an octal escape
      // With 3 groups "\12" is a reference to group 1 followed by "2"; with none it is octal 12, a
      // line feed. The count covers the whole pattern, so a reference may stand before its group.
      std::uint32_t n = 0;
      while (isDigit(peek()) && n * 10 + (peek() - '0') <= totalGroups_) n = n * 10 + (p_[i_++] - '0');
      if (n >= 1) return leaf(Node::Kind::BackReference, n);
    }
    return charNode(parseCharEscape());
  }

  // The escapes that stand for one character, inside and outside classes; i_ is on the letter.
  char32_t parseCharEscape() {
    const char32_t c = p_[i_++];
    switch (c) {
      case 'n': return '\n';
      case 'r': return '\r';
      case 't': return '\t';
      case 'f': return '\f';
      case 'v': return '\v';
      case 'c':
        // The letter's low five bits: "\cJ" and "\cj" both give 10, a line feed.
        if ((peek() | 0x20) >= 'a' && (peek() | 0x20) <= 'z') return p_[i_++] % 32;
        --i_;
        return '\\';  // "\c" without a letter stands for itself, backslash included
      case 'x': return readHexEscape(2, c);
      case 'u': return readHexEscape(4, c);
      default:
        break;
    }
    if (c >= '0' && c <= '7') {  // octal, at most three digits and 0377
      char32_t value = c - '0';
      // Stops before the value would pass 255: "\101" is 65, 'A', while "\400" is octal 40, a
      // space, followed by "0".
      for (int k = 0; k < 2 && peek() >= '0' && peek() <= '7' && value * 8 + (peek() - '0') <= 0377; ++k)
        value = value * 8 + (p_[i_++] - '0');
      return value;
    }
    return c;  // an escaped character stands for itself
  }

  char32_t readHexEscape(int digits, char32_t letter) {
    // Checks all digits before taking any, so "\x4g" matches the text "x4g".
    for (int k = 0; k < digits; ++k)
      if (!isHex(peek(std::size_t(k)))) return letter;
    char32_t value = 0;
    for (int k = 0; k < digits; ++k) value = value * 16 + char32_t(hexValue(p_[i_++]));
    return value;
  }

  Node parseClass() {
    CharClass cls;
    cls.negated = accept('^');
    // Tested before any member is read, so "[]" is a class that matches nothing and "[^]" one that
    // matches any character.
    while (!accept(']')) {
      if (atEnd()) throw PatternError{};
      Ranges scratch;
      const Ranges* set = nullptr;
      const char32_t low = parseClassChar(set, scratch);
      // Goes round without looking for a range, so the dash in "[\d-z]" is read as an ordinary
      // character.
      if (set) {
        cls.ranges.insert(cls.ranges.end(), set->begin(), set->end());
        continue;
      }
      // A dash just before "]" opens no range: "[a-]" holds 'a' and '-'.
      if (peek() == '-' && peek(1) != ']' && peek(1) != 0) {
        ++i_;
        Ranges scratchHigh;
        const Ranges* highSet = nullptr;
        const char32_t high = parseClassChar(highSet, scratchHigh);
        if (highSet) {  // "a-\d": the dash is an ordinary character
          cls.ranges.emplace_back(low, low);
          cls.ranges.emplace_back('-', '-');
          cls.ranges.insert(cls.ranges.end(), highSet->begin(), highSet->end());
          continue;
        }
        if (high < low) throw PatternError{};
        cls.ranges.emplace_back(low, high);
        continue;
      }
      cls.ranges.emplace_back(low, low);
    }
    return addClass(std::move(cls));
  }

  // One member of a class: a character, or (through `set`) a class escape.
  char32_t parseClassChar(const Ranges*& set, Ranges& scratch) {
    const char32_t c = p_[i_++];
    if (c != '\\') return c;
    if (atEnd()) throw PatternError{};
    // Inside a class "\b" is a backspace, not a word boundary.
    if (accept('b')) return '\b';
    if ((set = classEscape(peek(), scratch))) {
      ++i_;
      return 0;
    }
    return parseCharEscape();
  }

  Node addClass(CharClass cls) {
    // Ranges may still overlap, as in "[a-cb]"; the matcher asks only whether one of them holds
    // the character.
    std::sort(cls.ranges.begin(), cls.ranges.end());
    classes_.push_back(std::move(cls));
    return leaf(Node::Kind::Class, std::uint32_t(classes_.size() - 1));
  }

  std::u32string_view p_;
  std::size_t i_ = 0;
  int depth_ = 0;
  std::uint32_t groups_ = 0;
  std::vector<CharClass>& classes_;
  const std::uint32_t totalGroups_;
};

// Whether the node might match without taking a character. It may say true too often, which costs
// only a needless guard in emitRepeat; a wrong false would let a loop spin in place.
bool canMatchEmpty(const Node& n) {
  switch (n.kind) {
    case Node::Kind::Char:
    case Node::Kind::Any:
    case Node::Kind::Class:
      return false;
    case Node::Kind::Group:
      return canMatchEmpty(n.children.front());
    case Node::Kind::Concat:
      return std::all_of(n.children.begin(), n.children.end(), canMatchEmpty);
    case Node::Kind::Alternation:
      return std::any_of(n.children.begin(), n.children.end(), canMatchEmpty);
    case Node::Kind::Repeat:
      return n.min == 0 || canMatchEmpty(n.children.front());
    default:
      return true;  // assertions, lookaheads and back references
  }
}

// Flattens the tree into prog_.code by appending instructions. A jump forward is emitted before
// its target is known and patched afterwards through its index, which stays good when the vector
// grows.
class Emitter {
 public:
  explicit Emitter(Program& program) : prog_(program) {}

  void emit(const Node& n) {
    switch (n.kind) {
      case Node::Kind::Empty: return;
      case Node::Kind::Char: return put(Op::Char, std::uint32_t(n.ch));
      case Node::Kind::Any: return put(Op::Any);
      case Node::Kind::Class: return put(Op::Class, n.index);
      case Node::Kind::LineStart: return put(Op::LineStart);
      case Node::Kind::LineEnd: return put(Op::LineEnd);
      case Node::Kind::WordBoundary: return put(Op::WordBoundary);
      case Node::Kind::NotWordBoundary: return put(Op::NotWordBoundary);
      case Node::Kind::BackReference:
        // Makes the Searcher keep no record of failed states: with a reference the outcome also
        // depends on what the group captured.
        prog_.hasBackReference = true;
        return put(Op::BackReference, n.index);
      case Node::Kind::Concat:
        for (const Node& child : n.children) emit(child);
        return;
      case Node::Kind::Group:
        // Group k owns slots 2k and 2k + 1; pair 0 is the whole match, which leaves index 0 free
        // to mean no capture.
        if (n.index) put(Op::Save, 2 * n.index);
        emit(n.children.front());
        if (n.index) put(Op::Save, 2 * n.index + 1);
        return;
      case Node::Kind::Lookahead: return emitLookahead(n);
      case Node::Kind::Alternation: return emitAlternation(n);
      case Node::Kind::Repeat: return emitRepeat(n);
    }
  }

  void put(Op op, std::uint32_t a = 0, std::uint32_t b = 0) {
    if (prog_.code.size() >= maxProgramSize) throw PatternError{};
    prog_.code.push_back({op, a, b});
  }

 private:
  std::uint32_t here() const { return std::uint32_t(prog_.code.size()); }

  // Every Split goes through here so that the matcher knows which guarded loop passes hold it.
  void putSplit(std::uint32_t a = 0, std::uint32_t b = 0) {
    put(Op::Split, a, b);
    prog_.code.back().c = std::uint32_t(prog_.splits.size());
    prog_.splits.push_back({openLoop_, openDepth_});
  }

  void emitLookahead(const Node& n) {
    const std::uint32_t at = here();
    put(Op::Lookahead, n.positive ? 1 : 0);
    // The sub-program ends at its own Match: the loops around the lookahead play no part in it.
    const std::uint32_t outerLoop = std::exchange(openLoop_, noLoop);
    const std::uint32_t outerDepth = std::exchange(openDepth_, 0);
    emit(n.children.front());
    openLoop_ = outerLoop;
    openDepth_ = outerDepth;
    put(Op::Match);
    prog_.code[at].b = here();
  }

  // Earlier alternatives are tried first. "a|b" starting at 1 becomes 1 Split 2 or 4, 2 Char a, 3
  // Jump 5, 4 Char b.
  void emitAlternation(const Node& n) {
    std::vector<std::uint32_t> exits;
    for (std::size_t k = 0; k < n.children.size(); ++k) {
      const bool last = k + 1 == n.children.size();
      const std::uint32_t split = here();
      if (!last) putSplit(split + 1);
      emit(n.children[k]);
      if (!last) {
        exits.push_back(here());
        put(Op::Jump);
        prog_.code[split].b = here();
      }
    }
    for (std::uint32_t at : exits) prog_.code[at].a = here();
  }

  void emitRepeat(const Node& n) {
    const Node& body = n.children.front();
    // The required passes are plain copies: "a{2,4}" is two copies of "a", then two optional ones.
    for (int k = 0; k < n.min; ++k) emit(body);
    if (n.max == unbounded) {
      // An unbounded loop may not go round on an empty pass, or "(a*)*" would never end.
      const bool guard = canMatchEmpty(body);
      const std::uint32_t mark = guard ? prog_.slotCount++ : 0;
      const std::uint32_t loop = here();
      putSplit();
      // The loop's own Split was emitted before openLoop_ changes, so it counts as part of the
      // outer loop, not of this one's passes.
      const std::uint32_t outerLoop = openLoop_;
      if (guard) {
        put(Op::Save, mark);
        prog_.loops.push_back({mark, outerLoop});
        openLoop_ = std::uint32_t(prog_.loops.size() - 1);
        ++openDepth_;
      }
      emit(body);
      if (guard) {
        // Fails a pass that ends where its mark was set, sending the matcher back to an earlier
        // choice.
        put(Op::SkipIfNoProgress, mark);
        openLoop_ = outerLoop;
        --openDepth_;
      }
      put(Op::Jump, loop);
      // "a*" starting at 1 is 1 Split 2 or 4, 2 Char a, 3 Jump 1, and goes on at 4.
      setSplit(loop, loop + 1, here(), n.greedy);
      return;
    }
    std::vector<std::uint32_t> splits;
    for (int k = n.min; k < n.max; ++k) {
      splits.push_back(here());
      putSplit();
      emit(body);
    }
    // Each optional copy exits to the same end, as declining one declines those after it.
    for (std::uint32_t at : splits) setSplit(at, at + 1, here(), n.greedy);
  }

  // The matcher tries a first and falls back to b, so lazy just swaps the two.
  void setSplit(std::uint32_t at, std::uint32_t body, std::uint32_t out, bool greedy) {
    prog_.code[at].a = greedy ? body : out;
    prog_.code[at].b = greedy ? out : body;
  }

  Program& prog_;
  std::uint32_t openLoop_ = noLoop;  // the innermost guarded loop whose body is being emitted
  std::uint32_t openDepth_ = 0;       // and how many enclose it, itself included
};

}  // namespace

std::optional<Program> compilePattern(std::u32string_view pattern, bool ignoreCase, bool multiline) {
  try {
    Program program;
    program.ignoreCase = ignoreCase;
    program.multiline = multiline;
    Parser parser(pattern, program.classes);
    // Parsing comes first, because the group count fixes where loop marks start and the emitter
    // takes marks from slotCount.
    const Node root = parser.parse();
    program.groupCount = parser.groupCount();
    program.slotCount = 2 * (program.groupCount + 1);  // loop marks are numbered after these
    Emitter emitter(program);
    emitter.put(Op::Save, 0);
    emitter.emit(root);
    emitter.put(Op::Save, 1);
    emitter.put(Op::Match);
    return program;
  } catch (const PatternError&) {
    return std::nullopt;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace starsail::regex_object
