#include "engine/core/segment_table.h"

#include <algorithm>
#include <limits>

namespace starsail::engine {
namespace {

constexpr double kSplitCostMargin = 2.0;

}  // namespace

SegmentTable SegmentTable::whole(std::uint64_t size) {
  SegmentTable table;
  table.entries_.push_back(Entry{Segment{0, size, 0}, 0, kNoOwner});
  return table;
}

std::optional<SegmentTable> SegmentTable::restored(std::vector<Segment> segments, std::uint64_t size) {
  std::sort(segments.begin(), segments.end(), [](const Segment& a, const Segment& b) { return a.start < b.start; });
  std::uint64_t expectedStart = 0;
  SegmentTable table;
  for (const Segment& s : segments) {
    if (s.start != expectedStart || s.end <= s.start || s.next < s.start || s.next > s.end) return std::nullopt;
    table.entries_.push_back(Entry{s, s.next, kNoOwner});
    expectedStart = s.end;
  }
  if (expectedStart != size || size == 0) return std::nullopt;
  return table;
}

void SegmentTable::plan(std::size_t pieces, std::uint64_t minPiece, std::uint64_t maxPiece) {
  // Each unfinished piece of known end gets a share of the count in turn, always the one whose
  // parts would be largest, as long as its parts stay at least `minPiece` long.
  struct Share {
    std::size_t index;
    std::uint64_t left;
    std::uint64_t parts;
  };
  std::vector<Share> shares;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (e.owner == kNoOwner && e.unfinished() && e.segment.end != kUnknownEnd && e.left() > 0) shares.push_back(Share{i, e.left(), 1});
  }
  const std::uint64_t floor = std::max<std::uint64_t>(minPiece, 1);
  for (std::size_t count = shares.size(); count < pieces; ++count) {
    Share* widest = nullptr;
    for (Share& s : shares) {
      if (s.left / (s.parts + 1) < floor) continue;
      if (!widest || s.left * widest->parts > widest->left * s.parts) widest = &s;
    }
    if (!widest) break;
    ++widest->parts;
  }
  const std::uint64_t ceiling = std::max(maxPiece, floor);
  for (Share& s : shares) s.parts = std::max(s.parts, (s.left + ceiling - 1) / ceiling);
  // Cut from the top down, so that each cut leaves the lower part in place.
  for (const Share& s : shares) {
    const std::uint64_t from = entries_[s.index].reserved;
    for (std::uint64_t part = s.parts - 1; part > 0; --part) splitAt(s.index, from + s.left / s.parts * part);
  }
}

void SegmentTable::splitAt(std::size_t index, std::uint64_t at) {
  Entry& e = entries_[index];
  if (e.segment.end == kUnknownEnd || at <= e.reserved || at >= e.segment.end) return;
  const Segment upper{at, e.segment.end, at};
  e.segment.end = at;
  entries_.push_back(Entry{upper, at, kNoOwner});
}

std::optional<std::size_t> SegmentTable::takeRange(int owner, std::uint64_t start, std::uint64_t end) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (e.owner != kNoOwner || start < e.segment.start || start >= e.segment.end) continue;
    if (start < e.reserved || (start == e.reserved && start > e.segment.start)) return std::nullopt;
    std::size_t piece = i;
    if (start > e.segment.start) {
      splitAt(i, start);
      piece = entries_.size() - 1;
    }
    splitAt(piece, end);
    entries_[piece].owner = owner;
    return piece;
  }
  return std::nullopt;
}

std::optional<std::size_t> SegmentTable::pieceOf(int owner) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].owner == owner && entries_[i].unfinished()) return i;
  }
  return std::nullopt;
}

std::optional<Assignment> SegmentTable::assign(int owner, const TakeOverRule& rule) {
  std::optional<std::size_t> lowest;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (e.owner == kNoOwner && e.unfinished() && (!lowest || e.segment.start < entries_[*lowest].segment.start)) lowest = i;
  }
  if (lowest) {
    entries_[*lowest].owner = owner;
    return Assignment{*lowest, std::nullopt};
  }
  const auto from = takeOver(owner, rule);
  if (!from) return std::nullopt;
  return Assignment{entries_.size() - 1, from};
}

// Splits the segment that would finish last, so that its owner and the taker end together;
// the split is made only when it saves the taker's time for rule.minGain bytes or more.
std::optional<std::size_t> SegmentTable::takeOver(int owner, const TakeOverRule& rule) {
  struct Candidate {
    std::size_t index = 0;
    double finishSeconds = 0;
    std::uint64_t ownerShare = 0;
  };
  std::optional<Candidate> best;
  const std::uint64_t minGain = piecesAtWork() <= rule.tailPieces ? rule.tailMinGain : rule.minGain;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (e.owner == kNoOwner || e.segment.end == kUnknownEnd || e.left() == 0) continue;
    // Unknown speeds count as alike; an owner that receives nothing finishes never.
    const double so = (rule.ownerSpeed ? rule.ownerSpeed(e.owner) : std::nullopt).value_or(rule.takerSpeed.value_or(1.0));
    const double st = rule.takerSpeed.value_or(so > 0 ? so : 1.0);
    if (st <= 0) continue;
    const auto left = static_cast<double>(e.left());
    constexpr double kNever = std::numeric_limits<double>::infinity();
    // Both end together: share / so == delay + (left - share) / st.
    const double share = so <= 0 ? 0 : std::min(left, (left + st * rule.requestDelaySeconds) * so / (so + st));
    // The owner's time for the taker's part, in bytes the taker fetches meanwhile.
    const double gain = so <= 0 ? kNever : (left - share) * st / so;
    // The owner's request runs on past the split point: what it has on its way by the time
    // the taker's answer comes is fetched for nothing. A split must save twice that: when the
    // connections share one line, the owner speeds up as the others finish, so it ends sooner
    // than its speed now foretells and a split that would save barely its cost saves nothing.
    const double thrownAway = so * rule.requestDelaySeconds;
    if (gain < std::max(static_cast<double>(minGain), kSplitCostMargin * thrownAway)) continue;
    const double finish = so <= 0 ? kNever : left / so;
    const Candidate candidate{i, finish, std::min(static_cast<std::uint64_t>(share), e.left() - 1)};
    if (!best || candidate.finishSeconds > best->finishSeconds ||
        (candidate.finishSeconds == best->finishSeconds && e.left() > entries_[best->index].left())) {
      best = candidate;
    }
  }
  if (!best) return std::nullopt;
  Entry& victim = entries_[best->index];
  const std::uint64_t split = victim.reserved + best->ownerShare;
  const Segment upper{split, victim.segment.end, split};
  victim.segment.end = split;
  entries_.push_back(Entry{upper, split, owner});
  return best->index;
}

std::uint64_t SegmentTable::claim(std::size_t index, std::uint64_t wanted) {
  Entry& e = entries_[index];
  const std::uint64_t allowed = std::min(wanted, e.left());
  e.reserved += allowed;
  return allowed;
}

void SegmentTable::commit(std::size_t index, std::uint64_t upTo) {
  Entry& e = entries_[index];
  e.segment.next = std::clamp(upTo, e.segment.next, e.reserved);
}

void SegmentTable::release(std::size_t index) {
  Entry& e = entries_[index];
  e.owner = kNoOwner;
  e.reserved = e.segment.next;
}

void SegmentTable::rewind(std::size_t index) {
  Entry& e = entries_[index];
  e.segment.next = e.segment.start;
  e.reserved = e.segment.start;
}

void SegmentTable::closeAtNext(std::size_t index) {
  Entry& e = entries_[index];
  e.segment.end = e.segment.next;
  e.reserved = e.segment.next;
}

std::uint64_t SegmentTable::doneBytes() const {
  std::uint64_t done = 0;
  for (const Entry& e : entries_) done += e.segment.next - e.segment.start;
  return done;
}

std::uint64_t SegmentTable::donePrefix() const {
  std::vector<Segment> pieces = segments();
  std::sort(pieces.begin(), pieces.end(), [](const Segment& a, const Segment& b) { return a.start < b.start; });
  std::uint64_t prefix = 0;
  for (const Segment& s : pieces) {
    if (s.start != prefix) break;
    prefix = s.next;
    if (s.next != s.end) break;
  }
  return prefix;
}

std::uint64_t SegmentTable::claimedBytes() const {
  std::uint64_t claimed = 0;
  for (const Entry& e : entries_) claimed += e.reserved - e.segment.start;
  return claimed;
}

bool SegmentTable::complete() const {
  return std::all_of(entries_.begin(), entries_.end(), [](const Entry& e) {
    return e.segment.end != kUnknownEnd && e.segment.next == e.segment.end;
  });
}

std::size_t SegmentTable::piecesAtWork() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.owner != kNoOwner && e.unfinished(); }));
}

std::vector<Segment> SegmentTable::segments() const {
  std::vector<Segment> out;
  for (const Entry& e : entries_) {
    if (e.segment.start < e.segment.end) out.push_back(e.segment);
  }
  return out;
}

}  // namespace starsail::engine
