// The folder the engine's library was loaded from; its settings live below it.
#pragma once
#include <filesystem>

namespace starsail::engine {

std::filesystem::path libraryFolder();

}  // namespace starsail::engine
