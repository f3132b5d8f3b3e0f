// Why a task failed, as reported in TaskInfoRecord.fail_code (the XL_FAIL_ values).
#pragma once
#include <cstdint>

#include "engine/include/xldl.h"

namespace starsail::engine {

enum class FailCode : std::int32_t {
  none = 0,
  badTask = XL_FAIL_BAD_TASK,
  network = XL_FAIL_NETWORK,
  badResponse = XL_FAIL_BAD_RESPONSE,
  noSpace = XL_FAIL_NO_SPACE,
  write = XL_FAIL_WRITE,
  createFile = XL_FAIL_CREATE_FILE,
  // The server answered, but not with HTTP the engine can read (no status line, a broken head
  // or body framing): a fault of the server, told apart from a network that fails.
  malformed = XL_FAIL_MALFORMED,
};

// An HTTP status that ended a task is reported as itself.
inline FailCode httpStatusFailure(int status) { return static_cast<FailCode>(status); }

}  // namespace starsail::engine
