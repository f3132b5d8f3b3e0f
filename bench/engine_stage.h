// The engine reads its settings from "download/xldl.ini" beside the library. To choose the
// settings for one run, the library is linked into a fresh folder of its own with such a
// file; the folder is removed again when this goes.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace starsail::bench {

class EngineStage {
 public:
  // Throws std::filesystem::filesystem_error when the folder cannot be made.
  // `settings`: "key=value" lines of xldl.ini.
  EngineStage(const std::filesystem::path& library, const std::vector<std::string>& settings);
  ~EngineStage();
  EngineStage(const EngineStage&) = delete;
  EngineStage& operator=(const EngineStage&) = delete;

  // The library to load: the staged link.
  const std::filesystem::path& library() const { return library_; }

 private:
  std::filesystem::path folder_;
  std::filesystem::path library_;
};

}  // namespace starsail::bench
