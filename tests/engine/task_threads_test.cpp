// A task's thread is joined when its run is over, not when the engine shuts down.
#include <gtest/gtest.h>
#include <malloc.h>
#include <pthread.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "tests/engine/support/engine_fixture.h"

namespace starsail::engine::testing {
namespace {

using TaskThreads = EngineFixture;

// The process's reserved address space, in bytes.
std::uint64_t addressSpace() {
  std::istringstream status(fileText("/proc/self/status"));
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) * 1024;
  }
  throw std::runtime_error("no VmSize in /proc/self/status");
}

std::uint64_t threadStackSize() {
  pthread_attr_t attributes;
  std::size_t size = 0;
  if (pthread_getattr_default_np(&attributes) != 0) throw std::runtime_error("no default thread attributes");
  pthread_attr_getstacksize(&attributes, &size);
  pthread_attr_destroy(&attributes);
  return size;
}

TEST_F(TaskThreads, FinishedTasksGiveTheirThreadsBack) {
  mallopt(M_ARENA_MAX, 1);  // no allocator arenas coming and going with threads: only stacks count
  FaultServer server(servedFile(64 * 1024, 1));
  auto download = [&](int number) {
    const XL_TASK task = startDownload(server, "image" + std::to_string(number) + ".gho");
    ASSERT_EQ(waitUntil(*engine, task, isFinal).stat, XL_STAT_COMPLETE);
  };
  download(0);  // the engine's own threads and the allocator's arenas come with the first
  const std::uint64_t before = addressSpace();
  constexpr int kTasks = 32;
  for (int i = 1; i <= kTasks; ++i) download(i);
  // A thread never joined keeps its whole stack reserved. (The space may also have shrunk:
  // the C library lets go of cached stacks.)
  EXPECT_LT(addressSpace(), before + kTasks * threadStackSize() / 2);
}

}  // namespace
}  // namespace starsail::engine::testing
