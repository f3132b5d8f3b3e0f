// Replacing a small file whole: the new content is on disk under a temporary name before it
// takes the file's place, so a crash leaves the old content or the new, never a mix.
#include "engine/core/data_file.h"

namespace starsail::engine {

void writeFileAtomically(const std::filesystem::path& file, std::string_view content) {
  std::filesystem::path temporary = file;
  temporary += ".new";
  {
    DataFile out = DataFile::open(temporary, true);
    out.writeAt(0, reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
    out.flush();
  }
  replaceFile(temporary, file);
}

}  // namespace starsail::engine
