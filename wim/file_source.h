// A ByteSource over a file of the machine the program runs on, read through the standard
// library (tests, benchmarks and tools; the program reads through its platform layer).
#pragma once
#include <filesystem>
#include <optional>

#include "wim/wim_reader.h"

namespace starsail::wim {

// Nothing when the file cannot be opened. The source keeps the file open while it lives.
std::optional<ByteSource> hostFileSource(const std::filesystem::path& path);

}  // namespace starsail::wim
