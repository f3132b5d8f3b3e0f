// Regular expressions with the semantics of the scripting engine's RegExp object, which the
// disk-probe readers were written against:
//  - "." matches every character but a line feed, so ".*" on CR LF text keeps the "\r";
//  - with multiline, "^" and "$" also match after and before a "\r" or "\n";
//  - ignoring case folds ASCII letters only;
//  - global finds every match, left to right; after an empty match the search moves on by one
//    character.
// The syntax is ECMAScript 3: classes, escapes (\d \w \s \b, \xhh, \uhhhh), groups, (?:),
// lookaheads, back references, greedy and lazy quantifiers. Texts are UTF-8 in and out; match
// texts are the subject's own bytes.
//
// An invalid pattern makes execute return false and leaves no matches; nothing is thrown.
//
// Nested quantifiers cannot make a match run away: the matcher remembers where the program has
// already failed over this subject and never tries those states again, so "(a*)*b" or
// "(a|a)*c" over a long text fail in steps linear in its length (regex_object_matcher.h).
// What that cannot bound (patterns with back references, whose matching is hard in general)
// runs under a budget of tens of millions of instructions per subject, far beyond what a
// well-behaved pattern needs: past it execute gives up, returns false and leaves no matches,
// as for an invalid pattern.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace starsail {

namespace regex_object {
struct Program;
}

class RegexObject {
 public:
  // quoteToken: "#引号" in the pattern stands for a double quote.
  bool execute(std::string_view pattern, std::string_view subject, bool caseSensitive = false,
               bool multiline = true, bool global = true, bool quoteToken = false);

  int matchCount() const;
  // Match n, counted from 1; empty when there is no such match.
  std::string matchText(int n) const;
  // Group k of match n, both counted from 1; empty when either does not exist or the group
  // took no part in the match.
  std::string subMatchText(int n, int k) const;
  // The number of groups of the first match (every match has the same); 0 without a match.
  int subMatchCount() const;
  // The pattern of the last execute, as it was compiled (or refused).
  std::string pattern() const;
  // The subject of the last execute with its matches replaced (all of them under global, else
  // the first), "$" forms expanded. Empty when the last pattern was invalid or nothing ran.
  std::string replace(std::string_view replacement) const;

 private:
  // Byte positions in subject_: the match, then each group; regex_object::unset when unset.
  using Bounds = std::vector<std::size_t>;

  // Group `group` (0: the whole match) of match n; empty when either does not exist.
  std::string boundsText(int n, std::size_t group) const;

  std::string pattern_;
  std::string subject_;
  std::shared_ptr<const regex_object::Program> program_;  // null: nothing ran or the pattern was invalid
  std::vector<Bounds> matches_;
};

}  // namespace starsail
