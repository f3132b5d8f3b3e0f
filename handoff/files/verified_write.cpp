#include "handoff/files/verified_write.h"

#include "platform/files.h"

namespace starsail {

bool writeVerified(std::string_view path, std::string_view bytes) {
  if (!writeWholeFile(path, bytes)) return false;
  const auto written = readWholeFile(path);
  return written && *written == bytes;
}

}  // namespace starsail
