/*
 * Compares versions as plain text, so a failed fetch, read as empty, differs from a non-empty own
 * version and calls for the window.
 */
#include "catalogue/update_check.h"

#include "catalogue/server_text.h"

namespace starsail {

bool versionDiffers(std::string_view serverVersion, std::string_view ownVersion) { return serverVersion != ownVersion; }

bool updateWindowNeeded(std::string_view ownVersion) {
  return versionDiffers(fetchServerText(latestVersionPath), ownVersion);
}

}  // namespace starsail
