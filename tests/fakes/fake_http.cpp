// The network of the fake machine: the answers a test sets, by URL or by request, or the host's
// real network for tests against a loopback server; every request recorded.
#include "platform/http.h"
#include "tests/fakes/curl_http.h"
#include "tests/fakes/fake_machine.h"

namespace starsail {

std::string httpGetBytes(std::string_view url) {
  auto& m = fake::machine();
  std::function<std::string(const std::string&)> answer;
  {
    std::lock_guard guard(m.lock);
    m.httpRequests.emplace_back(url);
    if (!m.realNetwork) {
      auto it = m.httpAnswers.find(std::string(url));
      if (it == m.httpAnswers.end()) return {};
      answer = it->second;
    }
  }
  return answer ? answer(std::string(url)) : fake::curlGetBytes(url);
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
