#pragma once
// The digest sidecars of the published images: "<image>.sha256" answers with the image's SHA-256
// in sha256sum's format ("<lowercase hex>  <file name>\n") when no such file is on disk, for
// every image the keys file names.

#include <httplib.h>

#include <filesystem>
#include <optional>
#include <string_view>

#include "digest_cache.h"
#include "key_table.h"
#include "root_folder.h"

namespace starsail::server {

// The image a request path for a sidecar stands for: the path less its ".sha256", when that names
// the image of one of the keys. Nothing otherwise.
std::optional<std::filesystem::path> imageOfSidecar(std::string_view urlPath, const RootFolder& root,
                                                     const KeyTable& keys);

// urlPath: the sidecar's request path, whose last segment less ".sha256" names the image.
void answerDigest(httplib::Response& response, std::string_view urlPath, const std::filesystem::path& image,
                  const DigestCache& digests);

}  // namespace starsail::server
