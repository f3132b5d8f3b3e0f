// Downloads one file through libxldl.so in a process of its own, so that the tests can kill
// it half-way or run it under a file-size limit. Prints one line per poll:
//   <stat> <fail_code> <downloaded> <total>
// and exits 0 once the task is complete or cancelled.
//
// Usage: xldl_fetch LIBRARY URL FOLDER NAME [FILE_SIZE_LIMIT_BYTES]
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/engine/support/task_driver.h"

int main(int argc, char** argv) {
  using namespace starsail::engine::testing;
  if (argc < 5) {
    std::fprintf(stderr, "usage: xldl_fetch LIBRARY URL FOLDER NAME [FILE_SIZE_LIMIT_BYTES]\n");
    return 2;
  }
  if (argc > 5) {
    // A disk that fills up: writes beyond the limit fail with EFBIG instead of killing us.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlim_t limit = std::strtoull(argv[5], nullptr, 10);
    const rlimit fileSize{limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0) return 3;
  }
  EngineLibrary engine(argv[1]);
  if (!engine.XL_Init()) return 4;
  const XL_TASK task = createTask(engine, argv[2], argv[3], argv[4]);
  engine.XL_StartTask(task);
  waitUntil(engine, task, [](const TaskInfo& info) {
    std::printf("%d %d %lld %lld\n", info.stat, info.failCode, static_cast<long long>(info.downloaded),
                static_cast<long long>(info.totalSize));
    std::fflush(stdout);
    return isFinal(info);
  });
  return 0;
}
