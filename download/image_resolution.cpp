/*
 * Gathers what the network tells about an image, in up to three steps. The resolver comes first,
 * as its location is the address for both the HEAD request and the sidecar; without it the result
 * returns early. A size that stays unknown does not stop the digest from being fetched.
 */
#include "download/image_resolution.h"

#include "download/http_request.h"
#include "download/resolver_answer.h"
#include "platform/http.h"

namespace starsail {

std::optional<ResolverAnswer> askResolver(std::string_view resolverRequestUrl, std::string& responseHeaders,
                                          HttpFailure* failure) {
  // The resolver answers with a header block and a short body, never a file.
  httpRequest(resolverRequestUrl,
              {.responseHeaders = &responseHeaders, .noRedirect = true, .failure = failure, .maxBodyBytes = 64 * 1024});
  // The response body is dropped, since the answer is read from the headers alone.
  return readResolverAnswer(responseHeaders);
}

ImageResolution resolveImage(std::string_view resolverRequestUrl) {
  ImageResolution resolution;
  const std::optional<ResolverAnswer> answer =
      askResolver(resolverRequestUrl, resolution.responseHeaders, &resolution.resolverFailure);
  if (!answer) return resolution;
  resolution.location = answer->location;
  resolution.fileName = answer->fileName;

  std::string headHeaders;
  HttpFailure headFailure = HttpFailure::none;
  httpRequest(resolution.location, {.method = 2, .responseHeaders = &headHeaders, .failure = &headFailure});
  const int status = responseStatus(headHeaders);
  // The length on an error answer would be that of the error page, so only a 2xx status counts.
  if (headFailure == HttpFailure::none && status >= 200 && status < 300) resolution.size = contentLengthOf(headHeaders);

  resolution.digest = publishedDigestOf(httpGet(sidecarUrl(resolution.location), sidecarBounds));
  return resolution;
}

}  // namespace starsail
