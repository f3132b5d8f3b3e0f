// xldl.dll as the program uses it on Windows: loaded from its file, the records built with
// the program's classes, the download made by the WinHTTP transport from a loopback server
// that this test runs on a thread of its own.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "download/task_info_record.h"
#include "download/task_param_record.h"
#include "tests/win/engine/loopback_server.h"
#include "util/sha256.h"

namespace starsail::wintest {
namespace {

using InitFn = int(__cdecl*)();
using CreateFn = void*(__cdecl*)(const void*);
using TaskFn = int(__cdecl*)(void*);
using QueryFn = int(__cdecl*)(void*, void*);
using DigestFn = int(__cdecl*)(void*, char*);

// The engine built beside this test: build/<preset>/engine/xldl.dll.
std::filesystem::path engineLibrary() {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  return std::filesystem::path(self).parent_path().parent_path() / L"engine" / L"xldl.dll";
}

std::vector<std::uint8_t> pattern(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  std::uint32_t x = 2463534242u;
  for (auto& b : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<std::uint8_t>(x >> 24);
  }
  return bytes;
}

class WindowsEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    library = LoadLibraryW(engineLibrary().c_str());
    ASSERT_NE(library, nullptr) << "cannot load " << engineLibrary().string();
    auto bind = [this](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(reinterpret_cast<void*>(GetProcAddress(library, name)));
      ASSERT_NE(fn, nullptr) << name;
    };
    bind(init, "XL_Init");
    bind(uninit, "XL_UnInit");
    bind(create, "XL_CreateTask");
    bind(start, "XL_StartTask");
    bind(stop, "XL_StopTask");
    bind(remove, "XL_DeleteTask");
    bind(query, "XL_QueryTaskInfoEx");
    bind(digest, "XL_QueryTaskSha256");
    ASSERT_EQ(init(), 1);
    folder = std::filesystem::temp_directory_path() / ("xldl-win-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    if (uninit) uninit();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  void* startTask(const std::string& url) {
    TaskParamRecord param;
    EXPECT_TRUE(param.build(url, {}, {}, "image.gho", folder.string(), false, true, true));
    void* task = create(param.data());
    EXPECT_NE(task, nullptr);
    start(task);
    return task;
  }

  // Polls the task on a timer, as the program's download page does, until `done` holds.
  template <class Done>
  TaskInfoRecord waitFor(void* task, Done done) {
    TaskInfoRecord info;
    EXPECT_TRUE(info.build());
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < giveUpAt) {
      if (query(task, info.data()) && done(info)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return info;
  }

  TaskInfoRecord runToTheEnd(const std::string& url) {
    return waitFor(startTask(url), [](const TaskInfoRecord& i) { return i.stat() == 4 || i.stat() == 1; });
  }

  // The digest the engine computed while the file downloaded; empty when it gives none.
  std::string digestOf(void* task) const {
    char text[65] = {};
    return digest(task, text) ? std::string(text) : std::string();
  }
  static std::string sha256Of(const std::vector<std::uint8_t>& bytes) {
    return sha256Hex(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }

  std::vector<std::uint8_t> saved() const {
    std::ifstream in(folder / "image.gho", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  HMODULE library = nullptr;
  InitFn init = nullptr;
  InitFn uninit = nullptr;
  CreateFn create = nullptr;
  TaskFn start = nullptr;
  TaskFn stop = nullptr;
  TaskFn remove = nullptr;
  QueryFn query = nullptr;
  DigestFn digest = nullptr;
  std::filesystem::path folder;
};

TEST_F(WindowsEngine, DownloadsInPiecesOverWinHttpByteForByte) {
  const std::vector<std::uint8_t> file = pattern(12 << 20);
  LoopbackServer server(file);
  void* task = startTask(server.url());
  const TaskInfoRecord info = waitFor(task, [](const TaskInfoRecord& i) { return i.stat() == 4 || i.stat() == 1; });
  ASSERT_EQ(info.stat(), 4) << "fail code " << info.fail_code();
  EXPECT_EQ(digestOf(task), sha256Of(file)) << "the digest read while it downloaded";
  EXPECT_EQ(info.nTotalSize(), static_cast<std::int64_t>(file.size()));
  EXPECT_EQ(info.fPercent(), 1.0f);
  EXPECT_TRUE(saved() == file) << "the saved file differs from the server's";
  EXPECT_GE(server.rangedRequests(), 2) << "the file was not split between connections";
  EXPECT_FALSE(std::filesystem::exists(folder / "image.gho.part"));
}

TEST_F(WindowsEngine, StopKeepsThePartialFileAndStartFinishesIt) {
  const std::vector<std::uint8_t> file = pattern(16 << 20);
  LoopbackServer server(file, 6 << 20);
  void* task = startTask(server.url());
  waitFor(task, [](const TaskInfoRecord& i) { return i.stat() == 3 && i.nTotalDownload() > 0; });

  stop(task);  // the transfers are silent, held by the server: the stop must not wait for them
  const TaskInfoRecord paused = waitFor(task, [](const TaskInfoRecord& i) { return i.stat() == 2; });
  EXPECT_EQ(paused.stat(), 2);
  EXPECT_TRUE(std::filesystem::exists(folder / "image.gho.part"));
  EXPECT_TRUE(std::filesystem::exists(folder / "image.gho.part.journal"));
  EXPECT_FALSE(std::filesystem::exists(folder / "image.gho"));
  EXPECT_EQ(digestOf(task), "");

  server.release();
  start(task);
  const TaskInfoRecord done = waitFor(task, [](const TaskInfoRecord& i) { return i.stat() == 4 || i.stat() == 1; });
  ASSERT_EQ(done.stat(), 4) << "fail code " << done.fail_code();
  EXPECT_TRUE(saved() == file);
  EXPECT_EQ(digestOf(task), sha256Of(file)) << "the resume read the done part again";
}

TEST_F(WindowsEngine, StopEndsTransfersThatKeepDeliveringAndStartFinishesThem) {
  // A slow link that never goes quiet: at this rate the file takes minutes, longer than the
  // wait for the pause, so a stop the transfers do not see ends in state 3 or 4, never 2.
  const std::vector<std::uint8_t> file = pattern(32 << 20);
  LoopbackServer server(file, 0, 192 << 10);
  void* task = startTask(server.url());
  waitFor(task, [](const TaskInfoRecord& i) { return i.stat() == 3 && i.nTotalDownload() > 0; });

  stop(task);
  const TaskInfoRecord paused = waitFor(task, [](const TaskInfoRecord& i) { return i.stat() != 3 && i.stat() != 6; });
  ASSERT_EQ(paused.stat(), 2);
  EXPECT_LT(paused.nTotalDownload(), static_cast<std::int64_t>(file.size()));
  EXPECT_FALSE(std::filesystem::exists(folder / "image.gho"));

  server.release();  // the link is fast again
  start(task);
  const TaskInfoRecord done = waitFor(task, [](const TaskInfoRecord& i) { return i.stat() == 4 || i.stat() == 1; });
  ASSERT_EQ(done.stat(), 4) << "fail code " << done.fail_code();
  EXPECT_TRUE(saved() == file);
}

TEST_F(WindowsEngine, AMissingFileEndsInStateOneWithItsStatus) {
  LoopbackServer server(pattern(1024));
  const TaskInfoRecord info = runToTheEnd(server.url("/missing.bin"));
  EXPECT_EQ(info.stat(), 1);
  EXPECT_EQ(info.fail_code(), 404);
  EXPECT_FALSE(std::filesystem::exists(folder / "image.gho"));
}

}  // namespace
}  // namespace starsail::wintest
