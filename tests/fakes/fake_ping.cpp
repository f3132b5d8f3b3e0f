// ICMP echo on the fake machine: the reply time the test sets, every host recorded.
#include "platform/ping.h"
#include "tests/fakes/fake_machine.h"

namespace starsail {

int pingMilliseconds(std::string_view host, int /*timeoutMs*/) {
  auto& m = fake::machine();
  std::lock_guard guard(m.lock);
  m.pings.emplace_back(host);
  return m.pingReplyMs;
}

}  // namespace starsail
