/*
 * Puts the platform's file access behind the byte source that the WIM reader pulls from, so the
 * reader names the ranges to load. A missing file becomes a refusal of the same type as a parse
 * failure, which leaves callers a single result to test. Either outcome is logged before the
 * reading is returned.
 */
#include "modern/image_file.h"

#include "platform/files.h"
#include "platform/log.h"

namespace starsail {

wim::WimReading readImageDescription(std::string_view path) {
  const std::string file(path);
  const std::optional<std::uint64_t> size = fileSize(file);
  wim::WimReading reading;
  if (!size) {
    reading.refusal = wim::refusal(wim::WimFault::unreadable, "no such file");
  } else {
    // The path is captured by value. Each range is moved into the reader's buffer; a failed read
    // returns false and leaves that buffer untouched.
    const wim::ByteSource source{*size, [file](std::uint64_t offset, std::size_t count, std::string& out) {
                                   auto bytes = readFileRange(file, offset, count);
                                   if (bytes) out = std::move(*bytes);
                                   return bytes.has_value();
                                 }};
    reading = wim::readWimDescription(source);
  }
  if (!reading.ok()) {
    logLine("image " + file + " refused: " + reading.refusal.detail + " (" + reading.refusal.message + ")");
    return reading;
  }
  std::string editions;
  for (const wim::WimImage& i : reading.description->images)
    editions += "; " + std::to_string(i.index) + " \"" + i.name + "\" " + i.editionId + " " +
                wim::architectureName(i.arch) + " " + std::to_string(i.totalBytes.value_or(0)) + " bytes";
  logLine("image " + file + ": " + std::to_string(reading.description->images.size()) + " editions" + editions);
  return reading;
}

}  // namespace starsail
