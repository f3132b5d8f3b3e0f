/*
 * Prepares and drives the download page for its tests with a fake engine library, a fake server
 * and a headless kit. SetUp loads the engine and connects the handlers; a test can then call
 * startAndResolve() and feed engine reports through tick(), and both join the worker threads so
 * the results can be read at once. The server's answers read the fixture's members when a request
 * comes, so a test can change them after SetUp.
 */
#include "tests/unit/download/download_page_fixture.h"

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/download_handlers.h"
#include "download/engine_binding.h"
#include "download/image_digest.h"
#include "download/page/download_page.h"
#include "download/page/download_session.h"
#include "platform/kit/events.h"
#include "platform/kit/ui_thread.h"
#include "platform/log.h"
#include "state/app_state.h"
#include "tests/fakes/fake_machine.h"
#include "tests/fakes/headless_kit.h"

namespace starsail::test {

void DownloadPageTest::SetUp() {
  xldl::release();
  fake::resetMachine();
  fake::resetKit();
  kit::initialise();
  const auto target = fake::hostPath(xldl::libraryPath);
  std::filesystem::create_directories(target.parent_path());
  std::filesystem::copy_file(STARSAIL_FAKE_ENGINE, target);
  ASSERT_NE(xldl::init(), 0);
  // RTLD_NOLOAD returns a handle only for a library already loaded, so the script reached here
  // belongs to the engine that init() loaded. The handle counts as a reference, which TearDown
  // gives back with dlclose.
  engineLibrary = dlopen(target.c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(engineLibrary, nullptr);
  auto script = reinterpret_cast<fake::FakeXl* (*)()>(dlsym(engineLibrary, "fakeXlScript"));
  ASSERT_NE(script, nullptr);
  engine = script();
  *engine = fake::FakeXl{};

  fake::addDrive('D');
  AppState& state = appState();
  state.currentTaskId = 0;
  state.selectedSystem = "win7-x64";
  state.reinstallRefusal.clear();
  downloadSession() = DownloadSession{};
  installDownloadHandlers();
  w.标签EX_下载路径.setCaption("D:\\");
  w.标签EX_活动分区.setCaption("C:");
  w.标签EX_系统盘.setCaption("C:");
  w.标签EX_硬盘接口类型.setCaption("SATA");
  w.标签EX_状态.setCaption("停止");
  w.时钟1.setValue(0);
  w.进度条EX_下载进度.setValue(0);
  w.按钮EX_暂停下载.setCaption("暂停");
  setImageHandOver([this](std::string& boot, std::string& system, std::string& targetDrive, std::string& image,
                          std::string_view diskInterface, int module, std::string_view note) {
    handOvers.push_back({boot, system, targetDrive, image, std::string(diskInterface), module, std::string(note)});
  });
  withoutSidecarUnlessAnswered();
  fake::machine().httpServer = [this](const HttpExchangeRequest& request) -> std::optional<HttpExchangeResponse> {
    // No value stands for a server that can't be reached, unlike the 404 at the end, which is an
    // answer.
    if (!resolverReachable) return std::nullopt;
    if (request.path.starts_with("/v/down.php")) {
      return HttpExchangeResponse{resolverHeaders.empty()
                                      ? "HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\n\r\n"
                                      : resolverHeaders,
                                  ""};
    }
    if (request.verb == "HEAD" && imageSize) {
      return HttpExchangeResponse{"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(*imageSize) + "\r\n\r\n", ""};
    }
    return HttpExchangeResponse{"HTTP/1.1 404 Not Found\r\n\r\n", ""};
  };
}

void DownloadPageTest::TearDown() {
  // Threads may still be using the engine and this fixture, so they finish before either goes.
  fake::joinThreads();
  xldl::release();
  if (engineLibrary) dlclose(engineLibrary);
}

std::promise<void> DownloadPageTest::holdServer() {
  std::promise<void> release;
  // A shared_future can be copied, which the std::function holding the handler needs. Requests
  // wait until the caller sets the promise or destroys it.
  std::shared_future<void> released = release.get_future().share();
  auto answer = fake::machine().httpServer;
  fake::machine().httpServer = [released, answer](const HttpExchangeRequest& request) {
    released.wait();
    return answer(request);
  };
  return release;
}

void DownloadPageTest::withoutSidecarUnlessAnswered() {
  auto& m = fake::machine();
  const std::string sidecar = sidecarUrl(location);
  // An answer the test gave is kept. startAndResolve() calls this again because location may have
  // changed since SetUp.
  if (!m.httpAnswers.count(sidecar) && !m.httpResponses.count(sidecar))
    m.httpResponses[sidecar] = [](const std::string&) { return HttpAnswer{HttpFailure::none, 404, {}, "not found"}; };
}

void DownloadPageTest::startAndResolve() {
  withoutSidecarUnlessAnswered();
  startImageDownload();
  fake::joinThreads();
}

// at() throws if the engine has no task under the current id, so a download must have started
// first.
fake::FakeXlTask& DownloadPageTest::followedTask() { return engine->tasks.at(appState().currentTaskId); }

void DownloadPageTest::tick(fake::FakeXlTask report) {
  // The report replaces the whole task before the timer fires, so that the tick finds it.
  followedTask() = report;
  w.时钟1.fire(kit::event::timerTick);
  fake::joinThreads();
}

void DownloadPageTest::writeFile(const std::string& windowsPath, const std::string& bytes) {
  const auto path = fake::hostPath(windowsPath);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> DownloadPageTest::logLines() {
  std::ifstream in(fake::hostPath(logFilePath()));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace starsail::test
