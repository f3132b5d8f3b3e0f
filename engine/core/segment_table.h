// Which byte ranges of the file are done, and which connection fetches which range.
//
// A segment [start, end) is written from `start` upwards; `next` is its first byte not yet on
// disk. A connection owns one segment at a time and claims bytes as they arrive, before they are
// written; a split never lands in claimed bytes, so nothing a connection has received is lost
// to a split. A connection that needs work takes an unowned unfinished segment, or else takes
// over the upper part of the segment that would finish last, sized so that both finish
// together (the taker's request delay counted); its owner then stops at the split point.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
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

// What a connection in need of work weighs before it takes over part of another's segment.
struct TakeOverRule {
  // A split must save at least the time the taker needs for this many bytes: cutting a
  // running transfer throws away what is on its way.
  std::uint64_t minGain = 1;
  // The speed (bytes per second) at which a segment's owner is fetching it; empty while not
  // yet known, which counts as fast as the taker.
  std::function<std::optional<double>(int owner)> ownerSpeed;
  // How fast the taker is expected to fetch; empty when not known.
  std::optional<double> takerSpeed;
  // How long the taker's new request takes to bring its first byte; the split point leaves
  // the taker that much less, a piece too small to outlast it stays whole, and a split must
  // save twice what the owner receives in that time (its request runs on past the split).
  double requestDelaySeconds = 0;
  // The floor instead of minGain in the tail, when at most tailPieces pieces are still being
  // fetched: the idle connections then have nothing better to do, and the last piece alone
  // decides when the download ends.
  std::uint64_t tailMinGain = 1;
  std::size_t tailPieces = 0;
};

struct Assignment {
  std::size_t index = 0;                 // the segment to fetch
  std::optional<std::size_t> splitFrom;  // the segment it was split from, if any
  bool operator==(const Assignment&) const = default;
};

class SegmentTable {
 public:
  static constexpr std::uint64_t kUnknownEnd = std::numeric_limits<std::uint64_t>::max();
  static constexpr int kNoOwner = -1;

  // One unowned segment over the whole file (kUnknownEnd when the size is not known).
  static SegmentTable whole(std::uint64_t size);
  // The segments of a journal, when they tile [0, size) exactly; empty otherwise.
  static std::optional<SegmentTable> restored(std::vector<Segment> segments, std::uint64_t size);

  // Cuts what is left of the unfinished segments nobody owns into `pieces` parts as equal as the
  // segments' bounds allow, never a part below `minPiece`: the connections about to start then
  // each find one of their own. More parts where a part would exceed `maxPiece`: the connections
  // then take them from the start of the file upwards. Owned segments are left as they are:
  // their owners' requests already ask for their bounds.
  void plan(std::size_t pieces, std::uint64_t minPiece, std::uint64_t maxPiece = kUnknownEnd);
  // Gives `owner` the bytes [start, end), cut to the file's end, out of the unowned segment
  // that holds them untouched; empty when `start` lies beyond the end or in claimed or owned
  // bytes.
  std::optional<std::size_t> takeRange(int owner, std::uint64_t start, std::uint64_t end);
  // Ends the segment at `at`; its bytes from there on become an unowned segment. Nothing
  // happens unless `at` lies after the segment's claimed bytes and before its end.
  void splitAt(std::size_t index, std::uint64_t at);

  // What `owner` should fetch next, the lowest unowned piece first; empty when nothing is worth
  // taking now.
  std::optional<Assignment> assign(int owner, const TakeOverRule& rule);
  // Claims up to `wanted` bytes after the segment's claimed ones; returns how many: fewer once
  // the segment's end is reached.
  std::uint64_t claim(std::size_t index, std::uint64_t wanted);
  // The claimed bytes up to `upTo` are on disk.
  void commit(std::size_t index, std::uint64_t upTo);
  // The owner gives the segment up (unwritten claims are dropped).
  void release(std::size_t index);
  // The segment is fetched again from its start (a server that cannot resume).
  void rewind(std::size_t index);
  // A transfer of unknown length ended: the segment ends where it got to.
  void closeAtNext(std::size_t index);

  const Segment& segment(std::size_t index) const { return entries_[index].segment; }
  int owner(std::size_t index) const { return entries_[index].owner; }
  // The unfinished segment `owner` holds, if any.
  std::optional<std::size_t> pieceOf(int owner) const;
  // Bytes of the segment nobody has claimed yet.
  std::uint64_t unclaimed(std::size_t index) const { return entries_[index].left(); }
  std::uint64_t doneBytes() const;
  // The bytes on disk from the start of the file without a gap.
  std::uint64_t donePrefix() const;
  // Bytes on disk or claimed on their way there.
  std::uint64_t claimedBytes() const;
  bool complete() const;
  // Some segment is unfinished but owned: work may still come free.
  bool othersAtWork() const { return piecesAtWork() > 0; }
  // Unfinished segments that have an owner.
  std::size_t piecesAtWork() const;
  // The segments that hold bytes (a piece taken over whole leaves an empty one behind), in the
  // order they were made; they tile the file.
  std::vector<Segment> segments() const;

 private:
  struct Entry {
    Segment segment;
    std::uint64_t reserved = 0;  // next <= reserved <= end: claimed up to here
    int owner = kNoOwner;
    std::uint64_t left() const { return segment.end - reserved; }
    bool unfinished() const { return segment.next < segment.end; }
  };
  std::optional<std::size_t> takeOver(int owner, const TakeOverRule& rule);

  std::vector<Entry> entries_;
};

}  // namespace starsail::engine
