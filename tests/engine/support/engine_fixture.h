// A private engine, started, with a temporary folder to download into.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/engine/support/engine_library.h"
#include "tests/engine/support/task_driver.h"
#include "tests/support/temp_folder.h"
#include "tests/engine/support/test_files.h"

namespace starsail::engine::testing {

// Every test gets its own copy of the library in its own folder, so no engine state carries over
// from one test to the next. A derived fixture changes the ini text by overriding settings().
class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Built here and not in a constructor, where the virtual call would not reach a derived
    // settings().
    engine = std::make_unique<EngineLibrary>(XLDL_LIBRARY, folder / "engine", settings());
    ASSERT_EQ(engine->XL_Init(), 1);
  }

  // The engine's settings file.
  virtual std::string settings() const { return kTestSettings; }

  XL_TASK startDownload(const FaultServer& server, const std::string& name, TaskOptions options = {}) {
    const XL_TASK task = createTask(*engine, server.url(), saveTo, name, options);
    EXPECT_EQ(engine->XL_StartTask(task), 1);
    return task;
  }
  TaskInfo waitForState(XL_TASK task, int state) {
    return waitUntil(*engine, task, [state](const TaskInfo& info) { return info.stat == state; });
  }
  // Downloading, with at least `bytes` on disk.
  TaskInfo waitForProgress(XL_TASK task, std::int64_t bytes) {
    // Both conditions must hold in the same snapshot: a task that has already left the downloading
    // state does not match, however many bytes it has.
    return waitUntil(*engine, task, [bytes](const TaskInfo& info) {
      return info.stat == XL_STAT_DOWNLOADING && info.downloaded >= bytes;
    });
  }

  // Declared before engine and therefore destroyed after it: the library is unloaded before its
  // folder goes.
  starsail::testing::TempFolder folder;
  const std::filesystem::path saveTo = folder / "images";
  std::unique_ptr<EngineLibrary> engine;
};

}  // namespace starsail::engine::testing
