// The network of the fake machine: the answers a test sets, by URL; every request recorded.
#include "platform/http.h"
#include "tests/fakes/fake_machine.h"

namespace starsail {

std::string httpGetBytes(std::string_view url) {
  auto& m = fake::machine();
  std::function<std::string(const std::string&)> answer;
  {
    std::lock_guard guard(m.lock);
    m.httpRequests.emplace_back(url);
    auto it = m.httpAnswers.find(std::string(url));
    if (it == m.httpAnswers.end()) return {};
    answer = it->second;
  }
  return answer(std::string(url));
}

}  // namespace starsail
