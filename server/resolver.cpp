/*
 * Turns a request target into a redirect. The query is searched undecoded, the value is decoded
 * and cut at its marker, the key table names an image, and the root folder finds its file, whose
 * size goes into the link. A failure at any of these steps answers with an error instead.
 */
#include "resolver.h"

#include <filesystem>

#include "file_response.h"
#include "percent_encoding.h"

namespace starsail::server {
namespace {

std::optional<std::string_view> rawParameter(std::string_view target, std::string_view name) {
  const std::size_t question = target.find('?');
  if (question == std::string_view::npos) return std::nullopt;
  std::string_view query = target.substr(question + 1);
  while (true) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    // The "=" must follow the name at once, so "url=1" is no match for "u"; the first match wins.
    if (pair.size() > name.size() && pair.substr(0, name.size()) == name && pair[name.size()] == '=') {
      // Still encoded: decoding before the split would turn a "%26" inside the value into a
      // separator.
      return pair.substr(name.size() + 1);
    }
    if (amp == std::string_view::npos) return std::nullopt;
    query.remove_prefix(amp + 1);
  }
}

std::string_view fileNameOf(std::string_view imagePath) {
  const std::size_t slash = imagePath.rfind('/');
  return slash == std::string_view::npos ? imagePath : imagePath.substr(slash + 1);
}

}  // namespace

std::optional<std::string> catalogueKeyOf(std::string_view target) {
  const auto raw = rawParameter(target, "u");
  if (!raw) return std::nullopt;
  auto value = percentDecode(*raw);
  if (!value) return std::nullopt;
  // The last marker counts: "a.undefined.b.undefined.xyz" gives "a.undefined.b".
  const std::size_t marker = value->rfind(".undefined.");
  if (marker == std::string::npos) return std::nullopt;
  value->resize(marker);
  return value;
}

std::string imageLocation(std::string_view publicUrl, std::string_view imagePath, std::uint64_t size) {
  std::string location(publicUrl);
  location += '/';
  location += percentEncodePath(imagePath);
  location += "?fname=";
  location += percentEncode(fileNameOf(imagePath));
  location += "&size=";
  location += std::to_string(size);
  return location;
}

void answerResolver(const httplib::Request& request, httplib::Response& response, const KeyTable& keys,
                    const RootFolder& root, std::string_view publicUrl) {
  const auto key = catalogueKeyOf(request.target);
  if (!key) return answerError(response, 400, "Expected u=KEY.undefined.xyz");
  const auto imagePath = keys.imageFor(*key);
  if (!imagePath) return answerError(response, 404, "Unknown key");
  // fileFor refuses a path without a leading slash, and the keys file writes its paths without
  // one.
  const auto file = root.fileFor("/" + *imagePath);
  if (!file) return answerError(response, 404, "The image of this key is missing");
  std::error_code error;
  // With an error_code, a file that vanished since fileFor becomes a 404, not an exception.
  const auto size = std::filesystem::file_size(*file, error);
  if (error) return answerError(response, 404, "The image of this key is missing");
  response.status = 302;
  response.set_header("Location", imageLocation(publicUrl, *imagePath, size));
}

}  // namespace starsail::server
