/*
 * Replaces whole files and, in the verified form, compares what is read back with the bytes given;
 * a failed read counts as a failed write.
 */
#include "handoff/files/verified_write.h"

#include "platform/files.h"

namespace starsail {

bool writeReplacing(std::string_view path, std::string_view bytes) {
  return clearReplaceBlockingAttributes(path) && writeWholeFile(path, bytes);
}

bool writeVerified(std::string_view path, std::string_view bytes) {
  if (!writeReplacing(path, bytes)) return false;
  const auto written = readWholeFile(path);
  return written && *written == bytes;
}

}  // namespace starsail
