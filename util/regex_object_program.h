// The compiled form of a pattern: a small instruction program that the backtracking matcher
// (regex_object_matcher.h) runs over a text of code points.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace starsail::regex_object {

enum class Op : std::uint8_t {
  Char,           // a: the code point
  Any,            // every character but a line feed
  Class,          // a: index into Program::classes
  LineStart,      // "^"
  LineEnd,        // "$"
  WordBoundary,   // "\b"
  NotWordBoundary,
  BackReference,  // a: group number
  Save,           // a: slot; records the position (capture bounds and loop marks)
  SkipIfNoProgress,  // a: slot written by a Save at the start of a loop pass; fails on an empty pass
  Split,          // try a first, then b; c: index into Program::splits
  Jump,           // a: target
  Lookahead,      // a: 1 positive, 0 negative; b: where to go on; the sub-program follows at pc+1
  Match,
};

struct Instruction {
  Op op;
  std::uint32_t a = 0;
  std::uint32_t b = 0;
  std::uint32_t c = 0;
};

struct CharClass {
  std::vector<std::pair<char32_t, char32_t>> ranges;  // inclusive
  bool negated = false;
};

inline constexpr std::uint32_t noLoop = UINT32_MAX;

// A loop whose body can match empty: each pass saves its start in `mark` and SkipIfNoProgress
// refuses a pass that did not move. `parent` is the next such loop around it within the same
// lookahead sub-program (or the main program); noLoop when there is none.
struct GuardedLoop {
  std::uint32_t mark = 0;
  std::uint32_t parent = noLoop;
};

// What the matcher needs to remember a failure at a Split. Whether the rest of the program can
// still match from there depends on the position and, through SkipIfNoProgress, on which of the
// guarded loop passes around the Split have not moved yet. `loop` is the innermost guarded loop
// whose body holds the Split, `depth` how many there are in the chain of parents.
struct SplitInfo {
  std::uint32_t loop = noLoop;
  std::uint32_t depth = 0;
};

struct Program {
  std::vector<Instruction> code;
  std::vector<CharClass> classes;
  std::vector<SplitInfo> splits;  // one per Split, in program order
  std::vector<GuardedLoop> loops;
  bool hasBackReference = false;  // then failures depend on captures and are not remembered
  std::uint32_t groupCount = 0;   // capturing groups, not counting the whole match
  std::uint32_t slotCount = 0;    // 2 per group including group 0, then the loop marks
  bool ignoreCase = false;        // ASCII letters only
  bool multiline = false;
};

// Compiles a pattern in the VBScript dialect (ECMAScript 3). nullopt when it is not valid.
std::optional<Program> compilePattern(std::u32string_view pattern, bool ignoreCase, bool multiline);

}  // namespace starsail::regex_object
