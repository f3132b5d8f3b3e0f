// A scripted stand-in for the download engine, loaded by the program like the real one: the
// tests set each task's reported state and figures and read back the calls it received.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace starsail::fake {

struct FakeXlTask {
  std::int32_t stat = 2;
  std::int32_t failCode = 0;
  std::int64_t totalSize = 0;
  std::int64_t totalDownload = 0;
  float percent = 0;
  std::int32_t speed = 0;
};

struct FakeXl {
  int nextTask = 1;
  std::map<int, FakeXlTask> tasks;
  std::vector<std::string> calls;  // "create 1", "start 1", "stop 1", "delete 1", in order
  bool queriesFail = false;
  // What XL_QueryTaskSha256 answers for a task once it reports complete; none: nothing.
  std::map<int, std::string> sha256;
};

}  // namespace starsail::fake

// The engine's script, shared by the library and the test that loaded it.
extern "C" starsail::fake::FakeXl* fakeXlScript();
