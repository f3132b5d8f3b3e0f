// startThread on the fake machine: real threads, joinable by the test.
#include <mutex>
#include <thread>
#include <vector>

#include "platform/threads.h"
#include "tests/fakes/fake_machine.h"

namespace starsail {
namespace {
std::mutex threadsLock;
std::vector<std::thread>& threads() {
  static std::vector<std::thread> list;
  return list;
}
}  // namespace

void startThread(std::function<void()> routine) {
  std::lock_guard guard(threadsLock);
  threads().emplace_back(std::move(routine));
}

namespace fake {
void joinThreads() {
  for (;;) {
    std::vector<std::thread> running;
    {
      std::lock_guard guard(threadsLock);
      running.swap(threads());
    }
    if (running.empty()) return;
    for (auto& t : running) t.join();
  }
}
}  // namespace fake
}  // namespace starsail
