// The network of the fake machine: the answers a test sets, by URL or by request, or the host's
// real network for tests against a loopback server; every request recorded.
#include "platform/http.h"
#include "tests/fakes/curl_http.h"
#include "tests/fakes/fake_machine.h"

namespace starsail {

HttpAnswer httpGetOnce(std::string_view url, const HttpBounds& bounds) {
  auto& m = fake::machine();
  std::function<HttpAnswer(const std::string&)> full;
  std::function<std::string(const std::string&)> body;
  bool real = false;
  {
    std::lock_guard guard(m.lock);
    m.httpRequests.emplace_back(url);
    real = m.realNetwork;
    if (auto it = m.httpResponses.find(std::string(url)); it != m.httpResponses.end()) full = it->second;
    else if (auto found = m.httpAnswers.find(std::string(url)); found != m.httpAnswers.end()) body = found->second;
  }
  if (!isHttpUrl(url)) return {HttpFailure::notWebAddress};
  if (real) return fake::curlGetOnce(url, bounds);
  HttpAnswer answer = full ? full(std::string(url)) : body ? HttpAnswer{HttpFailure::none, 200, {}, body(std::string(url))}
                                                           : HttpAnswer{HttpFailure::unreachable};
  // The transport reads no body past its bound.
  if (answer.body.size() > bounds.maxBodyBytes) return {HttpFailure::tooLarge, answer.status};
  return answer;
}

std::optional<HttpExchangeResponse> httpExchange(const HttpExchangeRequest& request) {
  auto& m = fake::machine();
  std::function<std::optional<HttpExchangeResponse>(const HttpExchangeRequest&)> server;
  bool real = false;
  {
    std::lock_guard guard(m.lock);
    m.httpExchanges.push_back(request);
    real = m.realNetwork;
    server = m.httpServer;
  }
  if (real) return fake::curlExchange(request);
  if (!server) return HttpExchangeResponse{};
  return server(request);
}

}  // namespace starsail
