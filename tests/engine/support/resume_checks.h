// What every resume must show: no request asks again for bytes the journal had as done.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/journal.h"

namespace starsail::engine::testing {

// No request from `first` on (of the server's record of range starts) starts inside bytes the
// journal had as done, and each has a range.
void expectResumedFrom(const JournalState& journal, const std::vector<std::int64_t>& rangeStarts, std::size_t first);

}  // namespace starsail::engine::testing
