#include "image_digest.h"

#include <algorithm>

#include "file_response.h"
#include "open_file.h"

namespace starsail::server {
namespace {

constexpr std::string_view suffix = ".sha256";

// sha256sum escapes a name with a backslash or a line break in it, and a client reading the
// digest alone should not meet that: such a name is left out.
bool plainName(std::string_view name) {
  return std::none_of(name.begin(), name.end(), [](char c) {
    return c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
}

}  // namespace

std::optional<std::filesystem::path> imageOfSidecar(std::string_view urlPath, const RootFolder& root,
                                                     const KeyTable& keys) {
  if (!urlPath.ends_with(suffix)) return std::nullopt;
  const auto image = root.fileFor(urlPath.substr(0, urlPath.size() - suffix.size()));
  if (!image) return std::nullopt;
  for (const auto& [key, imagePath] : keys.entries()) {
    if (root.fileFor("/" + imagePath) == image) return image;
  }
  return std::nullopt;
}

void answerDigest(httplib::Response& response, std::string_view urlPath, const std::filesystem::path& image,
                  const DigestCache& digests) {
  const auto file = OpenFile::open(image);
  if (!file) return answerError(response, 404, "Not found");
  const auto digest = digests.sha256Of(image, *file);
  if (!digest) return answerError(response, 500, "The image cannot be read");
  const std::string_view sidecarName = urlPath.substr(urlPath.rfind('/') + 1);
  const std::string_view name = sidecarName.substr(0, sidecarName.size() - suffix.size());
  response.status = 200;
  response.set_content(*digest + (plainName(name) ? "  " + std::string(name) : "") + "\n",
                       "text/plain; charset=utf-8");
}

}  // namespace starsail::server
