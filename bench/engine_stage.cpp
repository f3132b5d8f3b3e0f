/*
 * Builds a private folder for the engine under the temporary directory and deletes it with the
 * object. The folder is named after the process id, so one process should keep only one stage
 * alive at a time.
 */
#include "bench/engine_stage.h"

#include <unistd.h>

#include <fstream>
#include <string>

namespace starsail::bench {

namespace fs = std::filesystem;

EngineStage::EngineStage(const fs::path& library, const std::vector<std::string>& settings)
    : folder_(fs::temp_directory_path() / ("xldl-stage-" + std::to_string(::getpid()))),
      library_(folder_ / library.filename()) {
  fs::remove_all(folder_);
  fs::create_directories(folder_ / "download");
  // Absolute, because a relative target would be resolved from the link's own folder.
  fs::create_symlink(fs::absolute(library), library_);
  std::ofstream ini(folder_ / "download" / "xldl.ini");
  ini << "[engine]\n";
  for (const std::string& line : settings) ini << line << "\n";
}

EngineStage::~EngineStage() {
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

}  // namespace starsail::bench
