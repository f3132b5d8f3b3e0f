// Reading the task parameter record and writing the task info record, in the layouts of
// xldl_records.h.
#pragma once
#include <cstdint>

#include "engine/core/task.h"
#include "engine/core/task_request.h"

namespace starsail::engine {

TaskRequest readTaskParamRecord(const std::uint8_t* record);
// Overwrites all XL_INFO_SIZE bytes of `record`.
void writeTaskInfoRecord(const TaskSnapshot& snapshot, std::uint8_t* record);

}  // namespace starsail::engine
