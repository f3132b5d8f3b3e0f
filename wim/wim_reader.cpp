/*
 * Carries out the whole reading over a ByteSource, from the header to a finished WimDescription.
 * The header comes first because it gives the place and size of the XML and integrity resources.
 * The XML bytes go through utf8FromUtf16Le to imagesFromXml, and the integrity table is read last.
 * The first failure ends the reading, so the result holds either a description or a reason.
 */
#include "wim/wim_reader.h"

#include "wim/little_endian.h"
#include "wim/utf16_text.h"
#include "wim/wim_header.h"

namespace starsail::wim {

namespace {

WimReading refused(WimRefusal why) { return {std::nullopt, std::move(why)}; }

// The integrity table: its size, the number of chunk digests and the chunk size, then the
// digests, 20 bytes each.
std::optional<IntegrityTable> readIntegrity(const ByteSource& source, const ResourceSpan& span, WimRefusal& why) {
  // Nothing is returned both for an absent table and for a bad one. Only the bad one sets `why`,
  // and that is how the caller tells them apart.
  if (span.storedSize == 0) return std::nullopt;
  if ((span.flags & resourceFlag::compressed) || span.storedSize < 12 || span.storedSize > maxIntegrityBytes) {
    why = refusal(WimFault::badIntegrityTable, "resource of " + std::to_string(span.storedSize) + " bytes, flags " +
                                                   std::to_string(span.flags));
    return std::nullopt;
  }
  std::string head;
  if (!source.read(span.offset, 12, head)) {
    why = refusal(WimFault::unreadable, "integrity table at " + std::to_string(span.offset));
    return std::nullopt;
  }
  const auto size = readLittle<std::uint32_t>(head, 0);
  IntegrityTable table;
  table.chunkCount = readLittle<std::uint32_t>(head, 4);
  table.chunkSize = readLittle<std::uint32_t>(head, 8);
  table.tableOffset = span.offset + 12;
  // Three digests take 3 * 20 + 12 = 72 bytes, which must equal both the size inside the table and
  // the one in the header. The product is taken in 64 bits so that a large chunk count cannot wrap
  // round to a matching size.
  if (size != span.storedSize || std::uint64_t(table.chunkCount) * 20 + 12 != size || table.chunkSize == 0) {
    why = refusal(WimFault::badIntegrityTable, "size " + std::to_string(size) + ", " +
                                                   std::to_string(table.chunkCount) + " chunks of " +
                                                   std::to_string(table.chunkSize) + " bytes");
    return std::nullopt;
  }
  return table;
}

}  // namespace

ByteSource memorySource(std::string_view bytes) {
  // The lambda captures the view, not a copy, so the bytes must outlive the source.
  return {bytes.size(), [bytes](std::uint64_t offset, std::size_t count, std::string& out) {
            if (offset > bytes.size() || count > bytes.size() - offset) return false;
            out.assign(bytes.substr(offset, count));
            return true;
          }};
}

WimReading readWimDescription(const ByteSource& source) {
  WimRefusal why;
  std::string head;
  if (source.size < headerBytes) return refused(refusal(WimFault::tooShort, std::to_string(source.size) + " bytes"));
  if (!source.read(0, headerBytes, head)) return refused(refusal(WimFault::unreadable, "header"));
  const std::optional<WimHeader> header = parseHeader(head, source.size, why);
  if (!header) return refused(why);

  const ResourceSpan& xml = header->xml;
  if (xml.storedSize == 0) return refused(refusal(WimFault::noDescription, "empty XML resource"));
  if (xml.flags & resourceFlag::compressed)
    return refused(refusal(WimFault::descriptionCompressed, "XML resource flags " + std::to_string(xml.flags)));
  // Checked before the read, so a header cannot ask for a huge buffer; it also keeps the later
  // cast to size_t from losing bits.
  if (xml.storedSize > maxDescriptionBytes)
    return refused(refusal(WimFault::descriptionTooLarge, std::to_string(xml.storedSize) + " bytes"));
  if (xml.originalSize != xml.storedSize)
    return refused(refusal(WimFault::descriptionSyntax, "stored " + std::to_string(xml.storedSize) +
                                                            " bytes, original " + std::to_string(xml.originalSize)));
  std::string bytes;
  if (!source.read(xml.offset, std::size_t(xml.storedSize), bytes))
    return refused(refusal(WimFault::unreadable, "XML description at " + std::to_string(xml.offset)));
  const std::optional<std::string> text = utf8FromUtf16Le(bytes);
  if (!text) return refused(refusal(WimFault::descriptionUnreadable, "not UTF-16 text"));

  WimDescription out;
  out.fileSize = source.size;
  out.header = *header;
  auto images = imagesFromXml(*text, header->imageCount, why);
  if (!images) return refused(why);
  out.images = std::move(*images);
  // `why` still has fault none at this point, because an earlier failure would have returned. A
  // fault seen after the call therefore comes from the integrity table, while an absent table just
  // leaves the field empty.
  out.integrity = readIntegrity(source, header->integrity, why);
  if (why.fault != WimFault::none) return refused(why);
  return {std::move(out), {}};
}

}  // namespace starsail::wim
