// What identifies the server's file between requests and across resumes: its size and its
// validators. Any difference means the file changed, and bytes of the two must never be mixed.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/http_head.h"

namespace starsail::engine {

struct ResourceIdentity {
  std::optional<std::uint64_t> size;
  std::string etag;
  std::string lastModified;
  bool operator==(const ResourceIdentity&) const = default;
};

// The identity a successful response (200 or 206) describes.
ResourceIdentity identityOf(const HttpHead& head);

}  // namespace starsail::engine
