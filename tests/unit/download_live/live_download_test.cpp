// The download page against the real engine and starsail-server on loopback: resolver, HEAD,
// digest sidecar, the engine's transfer and the check of the finished file. Built a second time
// with nginx (server/nginx/serve.sh, which takes the same options) as the server.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/download_handlers.h"
#include "app/main_window.h"
#include "download/engine_binding.h"
#include "download/page/download_page.h"
#include "download/page/download_session.h"
#include "platform/files.h"
#include "platform/kit/events.h"
#include "platform/kit/ui_thread.h"
#include "state/app_state.h"
#include "state/settings.h"
#include "tests/fakes/fake_machine.h"
#include "tests/fakes/headless_kit.h"
#include "tests/support/temp_folder.h"
#include "util/sha256.h"

namespace starsail {
namespace {

namespace fs = std::filesystem;

// The server program as a child process on a free loopback port, ended with the object.
class ServerProcess {
 public:
  ServerProcess(const fs::path& root, const fs::path& keys) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(pipeEnds[1], STDERR_FILENO);
      close(pipeEnds[0]);
      execl(STARSAIL_SERVER_PROGRAM, STARSAIL_SERVER_PROGRAM, "--root", root.c_str(), "--keys", keys.c_str(),
            "--listen", "127.0.0.1:0", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(pipeEnds[1]);
    // The line naming the address comes once the port is bound; warnings may come before it.
    std::string line;
    char c;
    while (baseUrl_.empty() && read(pipeEnds[0], &c, 1) == 1) {
      if (c != '\n') {
        line += c;
        continue;
      }
      const std::size_t at = line.rfind("http://");
      if (at != std::string::npos) baseUrl_ = line.substr(at, line.find('/', at + 7) - at);
      line.clear();
    }
    close(pipeEnds[0]);
  }
  ~ServerProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& baseUrl() const { return baseUrl_; }

 private:
  pid_t pid_ = -1;
  std::string baseUrl_;
};

std::string imageBytes(std::size_t size, int seed) {
  std::string bytes(size, '\0');
  std::uint32_t x = 2463534242u + std::uint32_t(seed);
  for (char& b : bytes) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    b = char(x);
  }
  return bytes;
}

void writeHostFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

struct HandOver {
  std::string boot, system, target, image, diskInterface;
  int module = 0;
};

class LiveDownloadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new starsail::testing::TempFolder();
    const fs::path root = folder_->path() / "root";
    writeHostFile(root / "images" / "Live.GHO", good());
    writeHostFile(root / "images" / "Live.GHO.sha256", sha256Hex(good()) + "  Live.GHO\n");
    // The server's copy was damaged after its digest was published.
    std::string damaged = good();
    damaged[damaged.size() / 2] ^= 0x5A;
    writeHostFile(root / "images" / "Bad.GHO", damaged);
    writeHostFile(root / "images" / "Bad.GHO.sha256", sha256Hex(good()) + "  Bad.GHO\n");
    writeHostFile(folder_->path() / "keys.txt", "live\timages/Live.GHO\nbad\timages/Bad.GHO\n");
    server_ = new ServerProcess(root, folder_->path() / "keys.txt");
    // The program reads its settings once: point the resolver at this server before that.
    fake::resetMachine();
    createFolderPath("C:\\StarSail\\");
    writeWholeFile("C:\\StarSail\\StarSail.ini", "[settings]\r\nresolverBaseUrl=" + server_->baseUrl() + "\r\n");
    settings();
  }
  static void TearDownTestSuite() {
    delete server_;
    delete folder_;
  }
  static const std::string& good() {
    static const std::string bytes = imageBytes(3 * 1024 * 1024 + 123, 7);
    return bytes;
  }

  void SetUp() override {
    ASSERT_FALSE(server_->baseUrl().empty());
    ASSERT_EQ(settings().resolverBaseUrl, server_->baseUrl());
    xldl::release();
    fake::resetMachine();
    fake::resetKit();
    fake::machine().realNetwork = true;
    kit::initialise();
    const auto engine = fake::hostPath(xldl::libraryPath);
    fs::create_directories(engine.parent_path());
    fs::copy_file(STARSAIL_BINARY_DIR "/engine/libxldl.so", engine);
    ASSERT_NE(xldl::init(), 0);
    fake::addDrive('D');
    appState().currentTaskId = 0;
    downloadSession() = DownloadSession{};
    installDownloadHandlers();
    w.标签EX_下载路径.setCaption("D:\\");
    w.标签EX_活动分区.setCaption("C:");
    w.标签EX_系统盘.setCaption("C:");
    w.标签EX_硬盘接口类型.setCaption("IDE");
    setImageHandOver([this](std::string& boot, std::string& system, std::string& targetDrive, std::string& image,
                            std::string_view diskInterface, int module, std::string_view) {
      handOvers.push_back({boot, system, targetDrive, image, std::string(diskInterface), module});
    });
  }
  void TearDown() override {
    fake::joinThreads();
    xldl::release();
  }

  // Ticks 时钟1 as the window would until the page stops following the task (bounded, so a
  // broken download fails the test instead of hanging it).
  void followDownload() {
    for (int tick = 0; tick < 3000 && w.时钟1.value() != 0; ++tick) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      w.时钟1.fire(kit::event::timerTick);
      fake::joinThreads();
    }
  }

  MainWindow& w = mainWindow();
  std::vector<HandOver> handOvers;
  static inline starsail::testing::TempFolder* folder_ = nullptr;
  static inline ServerProcess* server_ = nullptr;
};

TEST_F(LiveDownloadTest, AChosenSystemEndsInAVerifiedImageHandedOverOnce) {
  appState().selectedSystem = "live";
  startImageDownload();
  fake::joinThreads();
  ASSERT_NE(appState().currentTaskId, 0) << w.标签EX_状态.caption();
  EXPECT_EQ(w.时钟1.value(), 500);
  followDownload();
  EXPECT_EQ(w.时钟1.value(), 0);
  EXPECT_EQ(w.标签EX_状态.caption(), "校验通过");
  EXPECT_EQ(w.标签EX_系统名称.caption(), "Live.GHO");
  EXPECT_EQ(readWholeFile("D:\\Live.GHO"), good());
  ASSERT_EQ(handOvers.size(), 1u);
  EXPECT_EQ(handOvers[0].boot, "C:");
  EXPECT_EQ(handOvers[0].system, "C:");
  EXPECT_EQ(handOvers[0].target, "C:");
  EXPECT_EQ(handOvers[0].image, "D:\\Live.GHO");
  EXPECT_EQ(handOvers[0].diskInterface, "IDE");
  EXPECT_EQ(handOvers[0].module, 1);
  EXPECT_TRUE(fake::kit().boxes.empty());

  // Asked again, the image is there: offered, checked again, handed over again.
  fake::kit().answers = {1};
  appState().selectedSystem = "live";
  startImageDownload();
  fake::joinThreads();
  EXPECT_EQ(handOvers.size(), 2u);
  ASSERT_EQ(fake::kit().boxes.size(), 1u);
  EXPECT_EQ(fake::kit().boxes[0].buttons, (std::vector<std::string>{"开始安装", "取消安装"}));
}

TEST_F(LiveDownloadTest, ADamagedCopyOnTheServerIsCaughtByTheDigest) {
  appState().selectedSystem = "bad";
  fake::kit().answers = {2};  // no new download
  startImageDownload();
  fake::joinThreads();
  ASSERT_NE(appState().currentTaskId, 0) << w.标签EX_状态.caption();
  followDownload();
  EXPECT_EQ(w.标签EX_状态.caption(), "校验失败");
  EXPECT_TRUE(handOvers.empty());
  ASSERT_EQ(fake::kit().boxes.size(), 1u);
  EXPECT_NE(fake::kit().boxes[0].text.find("校验失败"), std::string::npos);
  EXPECT_TRUE(pathExists("D:\\Bad.GHO"));  // nothing is deleted
}

}  // namespace
}  // namespace starsail
