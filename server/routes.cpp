#include "routes.h"

#include <cstdio>

#include "file_response.h"
#include "resolver.h"

namespace starsail::server {

void installRoutes(httplib::Server& server, std::shared_ptr<const Site> site) {
  // Dispatched here rather than through the library's pattern routes: paths are compared as
  // they are, and a method other than GET and HEAD gets a proper 405.
  server.set_pre_routing_handler([site](const httplib::Request& request, httplib::Response& response) {
    if (request.method != "GET" && request.method != "HEAD") {
      response.set_header("Allow", "GET, HEAD");
      answerError(response, 405, "Method not allowed");
    } else if (request.path == "/v/down.php") {
      answerResolver(request, response, site->keys, site->root);
    } else if (const auto file = site->root.fileFor(request.path)) {
      serveFile(request, response, *file);
    } else {
      answerError(response, 404, "Not found");
    }
    return httplib::Server::HandlerResponse::Handled;
  });
}

void logRequests(httplib::Server& server) {
  server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
    std::fprintf(stderr, "%s %s %d\n", request.method.c_str(), request.target.c_str(), response.status);
  });
}

}  // namespace starsail::server
