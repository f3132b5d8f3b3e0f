// Which byte ranges of the file are done, and which connection fetches which range.
//
// A segment [start, end) is written from `start` upwards; `next` is its first byte not yet on
// disk. A connection owns one segment at a time. A connection that needs work takes an unowned
// unfinished segment, or else the upper half of the segment with the most bytes left, whose
// owner then stops at the split point. Bytes a connection is about to write are reserved, so a
// split never lands inside them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace starsail::engine {

struct Segment {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  std::uint64_t next = 0;
  bool operator==(const Segment&) const = default;
};

class SegmentTable {
 public:
  static constexpr std::uint64_t kUnknownEnd = std::numeric_limits<std::uint64_t>::max();
  static constexpr int kNoOwner = -1;

  // One unowned segment over the whole file (kUnknownEnd when the size is not known).
  static SegmentTable whole(std::uint64_t size);
  // The segments of a journal, when they tile [0, size) exactly; empty otherwise.
  static std::optional<SegmentTable> restored(std::vector<Segment> segments, std::uint64_t size);

  // The segment `owner` should fetch next; empty when nothing is left to take. Only segments
  // with at least twice minPiece bytes left unreserved are split.
  std::optional<std::size_t> assign(int owner, std::uint64_t minPiece);
  // Reserves up to `wanted` bytes from the segment's next byte; returns how many may be written.
  std::uint64_t reserve(std::size_t index, std::uint64_t wanted);
  // The reserved bytes are on disk.
  void commit(std::size_t index);
  // The owner gives the segment up (unwritten reservations are dropped).
  void release(std::size_t index);
  // The segment is fetched again from its start (a server that cannot resume).
  void rewind(std::size_t index);
  // A transfer of unknown length ended: the segment ends where it got to.
  void closeAtNext(std::size_t index);

  const Segment& segment(std::size_t index) const { return entries_[index].segment; }
  std::uint64_t doneBytes() const;
  bool complete() const;
  std::vector<Segment> segments() const;

 private:
  struct Entry {
    Segment segment;
    std::uint64_t reserved = 0;  // next <= reserved <= end
    int owner = kNoOwner;
    std::uint64_t left() const { return segment.end - reserved; }
  };
  std::vector<Entry> entries_;
};

}  // namespace starsail::engine
