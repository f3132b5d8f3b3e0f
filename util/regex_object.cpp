/*
 * Compiles a pattern, searches a subject in code points and keeps the matches as byte positions in
 * subject_. execute rebuilds this state on each call; the accessors and replace only cut text out
 * of subject_ by those positions. matches_ stays empty after a failed run, and program_ is set
 * only once a run completes, which is how replace tells "no match" from "did not run".
 */
#include "util/regex_object.h"

#include "util/regex_object_matcher.h"
#include "util/regex_object_program.h"
#include "util/regex_object_replace.h"
#include "util/regex_object_text.h"
#include "util/text_between.h"

namespace starsail {
namespace {

// Takes just the first `count` slots, because the matcher's slots go on with loop marks that are
// no part of a match.
std::vector<std::size_t> toByteBounds(const std::vector<std::size_t>& slots, std::size_t count,
                                      const std::vector<std::size_t>& byteOffsets) {
  std::vector<std::size_t> bounds(count);
  for (std::size_t k = 0; k < count; ++k)
    bounds[k] = slots[k] == regex_object::unset ? regex_object::unset : byteOffsets[slots[k]];
  return bounds;
}

}  // namespace

bool RegexObject::execute(std::string_view pattern, std::string_view subject, bool caseSensitive,
                          bool multiline, bool global, bool quoteToken) {
  program_.reset();
  matches_.clear();
  try {
    pattern_ = quoteToken ? expandQuoteToken(pattern) : std::string(pattern);
    subject_ = std::string(subject);
    auto compiled = regex_object::compilePattern(regex_object::toCodePoints(pattern_).chars, !caseSensitive, multiline);
    if (!compiled) return false;
    auto program = std::make_shared<const regex_object::Program>(std::move(*compiled));

    const regex_object::CodePointText text = regex_object::toCodePoints(subject_);
    // A start and an end for the whole match and for each group: two groups give 2 * (2 + 1) = 6
    // bounds.
    const std::size_t boundCount = 2 * (program->groupCount + 1);
    regex_object::Searcher searcher(*program, text.chars, regex_object::defaultStepBudget(text.chars.size()));
    // The end of the text is searched too, since "$" or an empty pattern can match there.
    for (std::size_t from = 0; from <= text.chars.size();) {
      const regex_object::SearchResult found = searcher.search(from);
      if (found == regex_object::SearchResult::GaveUp) {
        matches_.clear();
        return false;
      }
      if (found == regex_object::SearchResult::NotFound) break;
      const std::vector<std::size_t>& slots = searcher.slots();
      matches_.push_back(toByteBounds(slots, boundCount, text.byteOffsets));
      if (!global) break;
      // An empty match at 3 resumes at 4, or it would be found again forever; a match from 3 to 5
      // resumes at 5.
      from = slots[1] == slots[0] ? slots[1] + 1 : slots[1];
    }
    program_ = std::move(program);
    return true;
  } catch (...) {  // only allocation can fail here; report it like a pattern that cannot run
    matches_.clear();
    return false;
  }
}

int RegexObject::matchCount() const { return int(matches_.size()); }

std::string RegexObject::matchText(int n) const { return boundsText(n, 0); }

std::string RegexObject::subMatchText(int n, int k) const { return k < 1 ? std::string() : boundsText(n, std::size_t(k)); }

std::string RegexObject::boundsText(int n, std::size_t group) const {
  if (n < 1 || std::size_t(n) > matches_.size()) return {};
  const Bounds& bounds = matches_[std::size_t(n) - 1];
  if (2 * group + 1 >= bounds.size()) return {};
  const std::size_t start = bounds[2 * group], end = bounds[2 * group + 1];
  if (start == regex_object::unset || end == regex_object::unset) return {};
  return subject_.substr(start, end - start);
}

int RegexObject::subMatchCount() const { return matches_.empty() ? 0 : int(matches_.front().size() / 2 - 1); }

std::string RegexObject::pattern() const { return pattern_; }

std::string RegexObject::replace(std::string_view replacement) const {
  if (!program_) return {};
  std::string out;
  std::size_t copied = 0;
  for (const Bounds& bounds : matches_) {
    // Matches are in order and do not overlap, so this is the untouched text since the last one.
    out.append(subject_, copied, bounds[0] - copied);
    out += regex_object::expandReplacement(replacement, subject_, bounds);
    copied = bounds[1];
  }
  out.append(subject_, copied);
  return out;
}

}  // namespace starsail
