// The download page on the fake machine: the main window's page bound as the program binds it,
// the scripted engine in place of xldl.dll, a resolver and an image server answering from the
// test, and the hand-over recorded instead of a reinstall.
#pragma once
#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "tests/fake_engine/fake_xldl.h"

namespace starsail::test {

struct HandOverCall {
  std::string bootPartition, systemDrive, targetDrive, imagePath, diskInterface;
  int bootModule = 0;
  std::string note;  // added to the confirmation
};

class DownloadPageTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The resolver answers the key with this Location (its fname included) unless the test
  // changes `resolverHeaders`; the image's server announces `imageSize` to a HEAD and, unless
  // the test answers the sidecar's URL, has no sidecar (404).
  void startAndResolve();
  // The image's server has no sidecar (404) unless the test answers its URL.
  void withoutSidecarUnlessAnswered();
  // Holds every answer of the server until the returned promise is set: the page's state while
  // a request is still out.
  std::promise<void> holdServer();
  // One tick of 时钟1 after the engine was told what to report for the followed task.
  void tick(fake::FakeXlTask report);
  fake::FakeXlTask& followedTask();
  static void writeFile(const std::string& windowsPath, const std::string& bytes);
  static std::vector<std::string> logLines();

  MainWindow& w = mainWindow();
  fake::FakeXl* engine = nullptr;
  std::string location = "http://img.example:8080/images/Win7%20x64.GHO?fname=Win7%20x64.GHO&size=3";
  std::string resolverHeaders;  // empty: the 302 with `location`
  std::optional<std::uint64_t> imageSize = 3;
  bool resolverReachable = true;
  std::vector<HandOverCall> handOvers;
  void* engineLibrary = nullptr;
};

}  // namespace starsail::test
