// The download page on Windows: WinINet asks a loopback resolver, xldl.dll fetches the image
// from a loopback file server, and the page follows the task to 100 % through a pause and a
// resume, then hands the image over once.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/download_handlers.h"
#include "app/main_window.h"
#include "download/engine_binding.h"
#include "download/page/download_page.h"
#include "platform/kit/events.h"
#include "platform/kit/ui_thread.h"
#include "state/app_state.h"
#include "tests/win/download/canned_server.h"
#include "tests/win/engine/loopback_server.h"

namespace starsail {
namespace {

namespace fs = std::filesystem;

fs::path testFolder() {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  return fs::path(self).parent_path();
}

// Runs the window messages of this, the user-interface, thread for a while: workers hand their
// results over through them.
void pumpFor(DWORD ms) {
  const DWORD until = GetTickCount() + ms;
  for (DWORD now = GetTickCount(); now < until; now = GetTickCount()) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, until - now, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
}

// Ticks 时钟1 every 100 ms until `done` holds; false when it did not within `ticks` ticks.
template <typename Condition>
bool tickUntil(Condition done, int ticks = 1200) {
  for (int i = 0; i < ticks; ++i) {
    if (done()) return true;
    pumpFor(100);
    mainWindow().时钟1.fire(kit::event::timerTick);
  }
  return done();
}

TEST(DownloadPageUnderWindows, FollowsADownloadTo100WithPauseAndResume) {
  std::vector<std::uint8_t> image(3 * 1024 * 1024 + 7);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = std::uint8_t(i * 7 + i / 65536);
  wintest::LoopbackServer files(image, 1024 * 1024);  // holds every transfer after 1 MiB
  wintest::CannedServer resolver({{"/v/down.php?u=live.undefined.",
                                   "HTTP/1.1 302 Found\r\nLocation: " + files.url() +
                                       "\r\nX-Name: fname=Live.GHO&\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"}});
  // The program reads its settings from beside itself, once.
  std::ofstream(testFolder() / "StarSail.ini") << "[settings]\r\nresolverBaseUrl=" << resolver.base() << "\r\n";
  CreateDirectoryW(L"C:\\StarSail", nullptr);
  ASSERT_TRUE(CopyFileW((testFolder().parent_path() / L"engine" / L"xldl.dll").c_str(), L"C:\\StarSail\\xldl.dll", FALSE));
  ASSERT_NE(xldl::init(), 0);

  const fs::path folder = fs::temp_directory_path() / L"starsail-download-page";
  fs::remove_all(folder);
  fs::create_directories(folder);
  kit::initialise();
  installDownloadHandlers();
  MainWindow& w = mainWindow();
  w.标签EX_下载路径.setCaption(folder.string());  // an ASCII path under Wine's temporary folder
  w.标签EX_活动分区.setCaption("C:");
  w.标签EX_系统盘.setCaption("C:");
  w.标签EX_硬盘接口类型.setCaption("SATA");
  std::vector<std::string> handedOver;
  setImageHandOver([&](std::string&, std::string&, std::string&, std::string& imagePath, std::string_view, int,
                        std::string_view) {
    handedOver.push_back(imagePath);
  });

  appState().selectedSystem = "live";
  startImageDownload();
  ASSERT_TRUE(tickUntil([] { return appState().currentTaskId != 0; })) << w.标签EX_状态.caption();
  EXPECT_EQ(w.标签EX_系统名称.caption(), "Live.GHO");
  ASSERT_TRUE(tickUntil([&] { return w.标签EX_状态.caption() == "下载中" && w.进度条EX_下载进度.value() > 0; }));

  w.按钮EX_暂停下载.fire(kit::event::click);
  EXPECT_EQ(w.按钮EX_暂停下载.caption(), "继续");
  ASSERT_TRUE(tickUntil([&] { return w.标签EX_状态.caption() == "已暂停"; }));
  const int pausedAt = w.进度条EX_下载进度.value();
  EXPECT_LT(pausedAt, 100);
  files.release();
  w.按钮EX_暂停下载.fire(kit::event::click);
  EXPECT_EQ(w.按钮EX_暂停下载.caption(), "暂停");

  ASSERT_TRUE(tickUntil([&] { return w.时钟1.value() == 0; })) << w.标签EX_状态.caption();
  // The server publishes no digest: the image goes on, and the page says it was not checked.
  EXPECT_EQ(w.标签EX_状态.caption(), "未校验");
  EXPECT_EQ(w.标签EX_下载进度.caption(), "100.00 %");
  EXPECT_EQ(w.进度条EX_下载进度.value(), 100);
  ASSERT_EQ(handedOver.size(), 1u);
  EXPECT_EQ(handedOver[0], folder.string() + "\\Live.GHO");
  std::ifstream in(folder / L"Live.GHO", std::ios::binary);
  const std::vector<std::uint8_t> got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(got == image);
  xldl::unInit();
}

}  // namespace
}  // namespace starsail
