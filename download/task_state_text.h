// What the download page says about an engine task's state and failure.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace starsail {

// The status text of an engine state (stat of TaskInfoRecord); nothing for a state the page
// does not name, which leaves the status as it was. State 1 with a fail code is a failure.
std::optional<std::string> taskStateText(std::int32_t stat, std::int32_t failCode);

// Why a task failed, for the user: the engine's fail codes, or the HTTP status that ended it.
std::string failReasonText(std::int32_t failCode);

}  // namespace starsail
