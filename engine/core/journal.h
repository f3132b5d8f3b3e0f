// The small text file beside a partial download that lets a later task continue it: which
// address, which version of the server's file, which bytes are already on disk, and the data
// file's stamp when it was written. It is only ever written after the data it describes has
// been flushed, and replaced atomically.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/part_stamp.h"
#include "engine/core/resource_identity.h"
#include "engine/core/segment_table.h"

namespace starsail::engine {

struct JournalState {
  std::string url;
  ResourceIdentity identity;  // the size is always present in a journal
  std::vector<Segment> segments;
  std::optional<PartStamp> part;  // absent in journals of the first format, which are not trusted
  bool operator==(const JournalState&) const = default;
};

std::string formatJournal(const JournalState& state);
// Empty for anything that is not a complete journal of this format or of the first one.
std::optional<JournalState> parseJournal(std::string_view text);

}  // namespace starsail::engine
