/*
 * Decodes the fixed WIM header from raw bytes and turns away files that cannot be read further.
 * Length, tag and declared header size are checked before the other fields are taken from their
 * fixed offsets, with parseResourceSpan decoding the four resource entries. After that the values
 * themselves are judged; the first check to fail fills `why` and ends the parse. On success `why`
 * is left untouched, which lets a caller share one object between steps.
 */
#include "wim/wim_header.h"

#include <string>

#include "wim/little_endian.h"

namespace starsail::wim {

namespace {

// The length is given because the literal contains zero bytes; without it the view would end after
// the five letters.
constexpr std::string_view wimTag("MSWIM\0\0\0", 8);

// The general compression bit decides first: without it the method bits are ignored. With it but
// no method known here, the result is unknown, not a refusal.
Compression compressionOf(std::uint32_t flags) {
  if (!(flags & headerFlag::compression)) return Compression::none;
  if (flags & (headerFlag::xpress | headerFlag::xpressHuffman)) return Compression::xpress;
  if (flags & headerFlag::lzx) return Compression::lzx;
  if (flags & headerFlag::lzms) return Compression::lzms;
  return Compression::unknown;
}

// True when the resource is absent or lies wholly inside the file (no wrap-around).
bool insideFile(const ResourceSpan& span, std::uint64_t fileSize) {
  if (span.storedSize == 0) return true;
  // The offset is tested first so that the subtraction cannot wrap. In a file of 1000 bytes,
  // offset 900 leaves room for at most 100 stored bytes.
  return span.offset <= fileSize && span.storedSize <= fileSize - span.offset;
}

}  // namespace

ResourceSpan parseResourceSpan(std::string_view bytes) {
  ResourceSpan span;
  // The size has only seven bytes; the eighth holds the flags, which a full 64-bit read would mix
  // into the size.
  span.storedSize = readLittle<std::uint64_t>(bytes, 0, 7);
  span.flags = static_cast<std::uint8_t>(bytes[7]);
  span.offset = readLittle<std::uint64_t>(bytes, 8);
  span.originalSize = readLittle<std::uint64_t>(bytes, 16);
  return span;
}

std::optional<WimHeader> parseHeader(std::string_view bytes, std::uint64_t fileSize, WimRefusal& why) {
  if (bytes.size() < headerBytes || fileSize < headerBytes) {
    why = refusal(WimFault::tooShort, std::to_string(fileSize) + " bytes");
    return std::nullopt;
  }
  if (bytes.substr(0, 8) != wimTag) {
    why = refusal(WimFault::notWim, "no MSWIM tag");
    return std::nullopt;
  }
  const auto headerSize = readLittle<std::uint32_t>(bytes, 8);
  if (headerSize != headerBytes) {
    why = refusal(WimFault::badHeader, "header size " + std::to_string(headerSize));
    return std::nullopt;
  }
  WimHeader h;
  h.version = readLittle<std::uint32_t>(bytes, 12);
  h.flags = readLittle<std::uint32_t>(bytes, 16);
  h.chunkSize = readLittle<std::uint32_t>(bytes, 20);
  for (std::size_t i = 0; i < 16; ++i) h.guid[i] = static_cast<std::uint8_t>(bytes[24 + i]);
  h.partNumber = readLittle<std::uint16_t>(bytes, 40);
  h.totalParts = readLittle<std::uint16_t>(bytes, 42);
  h.imageCount = readLittle<std::uint32_t>(bytes, 44);
  h.offsetTable = parseResourceSpan(bytes.substr(48, 24));
  h.xml = parseResourceSpan(bytes.substr(72, 24));
  h.bootMetadata = parseResourceSpan(bytes.substr(96, 24));
  h.bootIndex = readLittle<std::uint32_t>(bytes, 120);
  h.integrity = parseResourceSpan(bytes.substr(124, 24));
  h.compression = compressionOf(h.flags);

  if (h.flags & headerFlag::writeInProgress) {
    why = refusal(WimFault::writeInProgress, "write-in-progress flag set");
    return std::nullopt;
  }
  if (h.totalParts == 0 || h.partNumber == 0 || h.partNumber > h.totalParts) {
    why = refusal(WimFault::badHeader, "part " + std::to_string(h.partNumber) + " of " + std::to_string(h.totalParts));
    return std::nullopt;
  }
  // A set of one part is still refused when the spanned flag is on.
  if (h.totalParts > 1 || (h.flags & headerFlag::spanned)) {
    why = refusal(WimFault::splitSet, "part " + std::to_string(h.partNumber) + " of " + std::to_string(h.totalParts));
    return std::nullopt;
  }
  // Images count from 1, so an index equal to the count is the last image, and 0 passes as no
  // bootable image.
  if (h.bootIndex > h.imageCount) {
    why = refusal(WimFault::badHeader, "boot index " + std::to_string(h.bootIndex) + " of " +
                                           std::to_string(h.imageCount) + " images");
    return std::nullopt;
  }
  // Each span is paired with its name so that the refusal can say which resource is out of range.
  const std::pair<const char*, const ResourceSpan*> spans[] = {
      {"offset table", &h.offsetTable}, {"XML description", &h.xml}, {"boot metadata", &h.bootMetadata},
      {"integrity table", &h.integrity}};
  for (const auto& [name, span] : spans) {
    if (!insideFile(*span, fileSize)) {
      why = refusal(WimFault::resourceOutside, std::string(name) + " at " + std::to_string(span->offset) + "+" +
                                                   std::to_string(span->storedSize) + " in a file of " +
                                                   std::to_string(fileSize) + " bytes");
      return std::nullopt;
    }
  }
  return h;
}

}  // namespace starsail::wim
