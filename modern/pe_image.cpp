/*
 * Obtains the PE image and accepts it only when the file on disk has the published SHA-256. The
 * digest comes from the sidecar address, the transfer goes through a replaceable routine, and the
 * finished file is then hashed. A refusal after the transfer has started also removes the file, so
 * the caller has no rejected image to clear up.
 */
#include "modern/pe_image.h"

#include "download/image_digest.h"
#include "modern/staging_notice.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/log.h"

namespace starsail {
namespace {

// The default reports failure, so fetchPeImage refuses until setPeImageDownload has been called.
PeImageDownload& downloadRoutine() {
  static PeImageDownload routine = [](const std::string& url, const std::string&) {
    logLine("no download of " + url + " is installed");
    return false;
  };
  return routine;
}

}  // namespace

void setPeImageDownload(PeImageDownload download) { downloadRoutine() = std::move(download); }

StepResult fetchPeImage(const std::string& url, const std::string& path) {
  const PublishedDigest digest = publishedDigestOf(httpGet(sidecarUrl(url), sidecarBounds));
  if (digest.kind != PublishedDigest::Kind::digest)
    return StepResult::refused(modern_notice::peImageDigestMissing, "PE image " + url + ": " + digest.reading);
  logLine("PE image " + url + " -> " + path + ", sha256 " + digest.digest);
  if (!downloadRoutine()(url, path)) {
    removeFile(path);
    return StepResult::refused(modern_notice::peImageFailed, "PE image " + url + " not downloaded");
  }
  const auto actual = fileSha256Hex(path);
  // An unreadable file counts as a mismatch; testing for it first keeps the empty optional from
  // being dereferenced.
  if (!actual || *actual != digest.digest) {
    removeFile(path);
    return StepResult::refused(modern_notice::peImageDigestWrong,
                               "PE image " + path + " has sha256 " + actual.value_or("(unreadable)") +
                                   ", the server publishes " + digest.digest);
  }
  return StepResult::done("PE image " + path + " matches its published sha256");
}

}  // namespace starsail
