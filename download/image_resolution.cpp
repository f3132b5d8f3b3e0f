#include "download/image_resolution.h"

#include "download/http_request.h"
#include "download/resolver_answer.h"
#include "platform/http.h"

namespace starsail {

ImageResolution resolveImage(std::string_view resolverRequestUrl) {
  ImageResolution resolution;
  // The resolver answers with a header block and a short body, never a file.
  httpRequest(resolverRequestUrl, {.responseHeaders = &resolution.responseHeaders,
                                   .noRedirect = true,
                                   .failure = &resolution.resolverFailure,
                                   .maxBodyBytes = 64 * 1024});
  const std::optional<ResolverAnswer> answer = readResolverAnswer(resolution.responseHeaders);
  if (!answer) return resolution;
  resolution.location = answer->location;
  resolution.fileName = answer->fileName;

  std::string headHeaders;
  HttpFailure headFailure = HttpFailure::none;
  httpRequest(resolution.location, {.method = 2, .responseHeaders = &headHeaders, .failure = &headFailure});
  const int status = responseStatus(headHeaders);
  if (headFailure == HttpFailure::none && status >= 200 && status < 300) resolution.size = contentLengthOf(headHeaders);

  resolution.digest = publishedDigestOf(httpGet(sidecarUrl(resolution.location), sidecarBounds));
  return resolution;
}

}  // namespace starsail
