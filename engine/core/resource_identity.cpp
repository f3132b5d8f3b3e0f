/*
 * Takes the size from the Content-Range total for a 206, whose Content-Length covers only the part
 * sent.
 */
#include "engine/core/resource_identity.h"

namespace starsail::engine {

ResourceIdentity identityOf(const HttpHead& head) {
  ResourceIdentity identity{std::nullopt, head.etag, head.lastModified};
  if (head.status == 206) {
    if (head.contentRange) identity.size = head.contentRange->total;
  } else {
    identity.size = head.contentLength;
  }
  return identity;
}

}  // namespace starsail::engine
