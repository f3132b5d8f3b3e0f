#include "file_response.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "byte_range.h"
#include "content_type.h"
#include "http_date.h"
#include "open_file.h"
#include "transfer_pacing.h"

namespace starsail::server {
namespace {

constexpr std::size_t chunkSize = 256 * 1024;

// Strong validator from size and modification time: it changes whenever the file is replaced
// or rewritten, and stays the same across requests and server restarts otherwise.
std::string entityTag(const OpenFile& file) {
  char text[64];
  std::snprintf(text, sizeof text, "\"%llx-%llx-%lx\"", static_cast<unsigned long long>(file.size()),
                static_cast<unsigned long long>(file.modified().tv_sec), file.modified().tv_nsec);
  return text;
}

// "If-Range" asks for the range only while the file is still the one the client began with.
bool rangeStillApplies(const httplib::Request& request, const std::string& etag,
                       const std::string& lastModified) {
  if (!request.has_header("If-Range")) return true;
  const std::string validator = request.get_header_value("If-Range");
  return validator == etag || validator == lastModified;
}

ByteRangeAnswer rangeAnswer(const httplib::Request& request, std::uint64_t size,
                            const std::string& etag, const std::string& lastModified) {
  if (!request.has_header("Range") || !rangeStillApplies(request, etag, lastModified)) {
    return {ByteRangeAnswer::Kind::WholeFile};
  }
  return answerRange(request.get_header_value("Range"), size);
}

// The transfer of one response: the open file and the one buffer it is read through.
struct Transfer {
  OpenFile file;
  std::vector<char> buffer = std::vector<char>(chunkSize);
};

}  // namespace

void answerError(httplib::Response& response, int status, const std::string& message) {
  response.status = status;
  response.set_content(message + "\n", "text/plain");
}

void serveFile(const httplib::Request& request, httplib::Response& response,
               const std::filesystem::path& file, std::shared_ptr<TransferPacing> pacing) {
  auto opened = OpenFile::open(file);
  if (!opened) return answerError(response, 404, "Not found");
  const auto transfer = std::make_shared<Transfer>(Transfer{std::move(*opened)});
  const std::uint64_t size = transfer->file.size();
  const std::string etag = entityTag(transfer->file);
  const std::string lastModified = httpDate(transfer->file.modified().tv_sec);
  response.set_header("Accept-Ranges", "bytes");
  response.set_header("ETag", etag);
  response.set_header("Last-Modified", lastModified);

  // The library cuts the body to request.ranges by itself (and would send several ranges as a
  // multipart body), so it is handed exactly the one range decided here, or none.
  auto& libraryRanges = const_cast<httplib::Request&>(request).ranges;
  const ByteRangeAnswer range = rangeAnswer(request, size, etag, lastModified);
  switch (range.kind) {
    case ByteRangeAnswer::Kind::Unsatisfiable:
      libraryRanges.clear();
      response.status = 416;
      response.set_header("Content-Range", "bytes */" + std::to_string(size));
      return;
    case ByteRangeAnswer::Kind::Partial:
      libraryRanges = {{static_cast<ssize_t>(range.first), static_cast<ssize_t>(range.last)}};
      response.status = 206;
      break;
    case ByteRangeAnswer::Kind::WholeFile:
      libraryRanges.clear();
      response.status = 200;
      break;
  }

  const std::string type = contentTypeOf(file);
  if (size == 0) return response.set_content("", type);
  response.set_content_provider(
      size, type, [transfer, pacing](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        std::size_t wanted = std::min(length, transfer->buffer.size());
        if (pacing) {
          wanted = pacing->allowance(offset, wanted);
          if (wanted == 0) return false;  // the link breaks here
          pacing->pace(wanted);
        }
        const auto count = transfer->file.readAt(offset, {transfer->buffer.data(), wanted});
        // A file cut short while it is sent ends the connection instead of sending other bytes.
        if (count <= 0) return false;
        return sink.write(transfer->buffer.data(), static_cast<std::size_t>(count));
      });
}

}  // namespace starsail::server
