#pragma once
// What the server answers, on an httplib server: the resolver at "/v/down.php", every other
// GET or HEAD a file below the root (the catalogue under "/Daruze/starsail/", the pictures,
// the images) or the digest sidecar of an image.

#include <httplib.h>

#include <memory>
#include <string>

#include "digest_cache.h"
#include "key_table.h"
#include "root_folder.h"
#include "transfer_pacing.h"

namespace starsail::server {

struct Site {
  RootFolder root;
  KeyTable keys;
  std::string publicUrl;  // what image links begin with, no trailing "/"
  std::shared_ptr<TransferPacing> pacing;  // nullptr: no rate and no broken link
  DigestCache digests;
};

void installRoutes(httplib::Server& server, std::shared_ptr<const Site> site);

// One line per answered request on stderr: method, target, status.
void logRequests(httplib::Server& server);

}  // namespace starsail::server
