#include "routes.h"

#include <cstdio>

#include "file_response.h"
#include "image_digest.h"
#include "resolver.h"

namespace starsail::server {
namespace {

void answer(const Site& site, const httplib::Request& request, httplib::Response& response) {
  // The library cuts the body of any answer to the ranges it parsed from the request, error texts
  // included; only serveFile hands it a range, the one it has decided on.
  const_cast<httplib::Request&>(request).ranges.clear();
  if (request.method != "GET" && request.method != "HEAD") {
    response.set_header("Allow", "GET, HEAD");
    answerError(response, 405, "Method not allowed");
  } else if (request.path == "/v/down.php") {
    answerResolver(request, response, site.keys, site.root, site.publicUrl);
  } else if (const auto file = site.root.fileFor(request.path)) {
    serveFile(request, response, *file, site.pacing);
  } else if (const auto image = imageOfSidecar(request.path, site.root, site.keys)) {
    answerDigest(response, request.path, *image, site.digests);
  } else {
    answerError(response, 404, "Not found");
  }
}

}  // namespace

void installRoutes(httplib::Server& server, std::shared_ptr<const Site> site) {
  // Dispatched here rather than through the library's pattern routes: paths are compared as
  // they are, and a method other than GET and HEAD gets a proper 405.
  server.set_pre_routing_handler([site](const httplib::Request& request, httplib::Response& response) {
    answer(*site, request, response);
    return httplib::Server::HandlerResponse::Handled;
  });
  // A Range header the library cannot parse gets a bare 416 from it before any handler runs. Such
  // a header is not one well-formed byte range, which is answered as if it were not there (see
  // byte_range.h); the 416 of an unsatisfiable range always carries a Content-Range.
  const httplib::Server::HandlerWithResponse rangeRefused = [site](const httplib::Request& request,
                                                                    httplib::Response& response) {
    if (response.status != 416 || response.has_header("Content-Range")) {
      return httplib::Server::HandlerResponse::Unhandled;
    }
    answer(*site, request, response);
    return httplib::Server::HandlerResponse::Handled;
  };
  server.set_error_handler(rangeRefused);
}

void logRequests(httplib::Server& server) {
  server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
    std::fprintf(stderr, "%s %s %d\n", request.method.c_str(), request.target.c_str(), response.status);
  });
}

}  // namespace starsail::server
