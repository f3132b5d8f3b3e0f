#include "download/image_resolution.h"

#include "download/http_request.h"
#include "download/image_digest.h"
#include "download/resolver_answer.h"
#include "platform/http.h"

namespace starsail {

std::optional<ResolverAnswer> askResolver(std::string_view resolverRequestUrl, std::string& responseHeaders) {
  httpRequest(resolverRequestUrl, {.responseHeaders = &responseHeaders, .noRedirect = true});
  return readResolverAnswer(responseHeaders);
}

ImageResolution resolveImage(std::string_view resolverRequestUrl) {
  ImageResolution resolution;
  const std::optional<ResolverAnswer> answer = askResolver(resolverRequestUrl, resolution.responseHeaders);
  if (!answer) return resolution;
  resolution.location = answer->location;
  resolution.fileName = answer->fileName;

  std::string headHeaders;
  httpRequest(resolution.location, {.method = 2, .responseHeaders = &headHeaders});
  const int status = responseStatus(headHeaders);
  if (status >= 200 && status < 300) resolution.size = contentLengthOf(headHeaders);

  if (auto digest = digestOfSidecar(httpGetBytes(sidecarUrl(resolution.location)))) resolution.digest = *digest;
  return resolution;
}

}  // namespace starsail
