#include "engine/core/segment_table.h"

#include <algorithm>

namespace starsail::engine {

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

std::optional<std::size_t> SegmentTable::assign(int owner, std::uint64_t minPiece) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.owner == kNoOwner && e.segment.next < e.segment.end) {
      e.owner = owner;
      return i;
    }
  }
  auto largest = entries_.end();
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->owner == kNoOwner || it->segment.end == kUnknownEnd) continue;
    if (largest == entries_.end() || it->left() > largest->left()) largest = it;
  }
  if (largest == entries_.end() || largest->left() < 2 * std::max<std::uint64_t>(minPiece, 1)) return std::nullopt;
  const std::uint64_t split = largest->reserved + largest->left() / 2;
  const Segment upper{split, largest->segment.end, split};
  largest->segment.end = split;
  entries_.push_back(Entry{upper, split, owner});
  return entries_.size() - 1;
}

std::uint64_t SegmentTable::reserve(std::size_t index, std::uint64_t wanted) {
  Entry& e = entries_[index];
  const std::uint64_t allowed = std::min(wanted, e.segment.end - e.segment.next);
  e.reserved = e.segment.next + allowed;
  return allowed;
}

void SegmentTable::commit(std::size_t index) { entries_[index].segment.next = entries_[index].reserved; }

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

bool SegmentTable::complete() const {
  return std::all_of(entries_.begin(), entries_.end(), [](const Entry& e) {
    return e.segment.end != kUnknownEnd && e.segment.next == e.segment.end;
  });
}

std::vector<Segment> SegmentTable::segments() const {
  std::vector<Segment> out;
  for (const Entry& e : entries_) out.push_back(e.segment);
  return out;
}

}  // namespace starsail::engine
