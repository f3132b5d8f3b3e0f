// The small text file beside a partial download that lets a later task continue it: which
// address, which version of the server's file, and which bytes are already on disk. It is only
// ever written after the data it describes has been flushed, and replaced atomically.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/resource_identity.h"
#include "engine/core/segment_table.h"

namespace starsail::engine {

struct JournalState {
  std::string url;
  ResourceIdentity identity;  // the size is always present in a journal
  std::vector<Segment> segments;
  bool operator==(const JournalState&) const = default;
};

std::string formatJournal(const JournalState& state);
// Empty for anything that is not a complete journal of this format.
std::optional<JournalState> parseJournal(std::string_view text);

}  // namespace starsail::engine
