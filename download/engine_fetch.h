// One file fetched through the download engine while the caller waits: the modern reinstall's
// PE image, which comes after the user's confirmation and must be whole before anything is
// staged. The engine reports only when asked, so the task is asked every half second.
#pragma once
#include <string>

namespace starsail {

// Fetches the URL to the path (its folder must exist). True once the engine reports the task
// complete and the file is there; false when the task cannot be made, fails, or is cancelled.
bool fetchThroughEngine(const std::string& url, const std::string& path);

}  // namespace starsail
