/*
 * Loads the native engine library from the fake machine's disk and passes real task records
 * through the binding. The binding is shared by the whole process, so each test starts and ends
 * with a release. One test runs without the library and one with it, following a task from
 * creation through deletion.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "download/engine_binding.h"
#include "download/task_info_record.h"
#include "download/task_param_record.h"
#include "tests/fakes/fake_machine.h"

namespace starsail {
namespace {

class EngineBindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Releasing first drops a library bound by an earlier test before the machine's files are
    // reset.
    xldl::release();
    fake::resetMachine();
  }
  void TearDown() override { xldl::release(); }

  // Puts the native engine where the program loads xldl.dll from.
  void installEngine() {
    const auto target = fake::hostPath(xldl::libraryPath);
    std::filesystem::create_directories(target.parent_path());
    // Copying onto an existing file is an error, so this relies on the fresh machine from SetUp
    // and may run once per test.
    std::filesystem::copy_file(STARSAIL_BINARY_DIR "/engine/libxldl.so", target);
  }
};

TEST_F(EngineBindingTest, WithoutTheLibraryNothingIsCreated) {
  EXPECT_EQ(xldl::init(), 0);
  TaskParamRecord param;
  // The record itself is valid, so the 0 from the create below can only mean that no engine is
  // bound.
  ASSERT_TRUE(param.build("http://127.0.0.1:9/a.GHO", "", "", "a.GHO", fake::hostPath("D:\\").string()));
  EXPECT_EQ(xldl::createTask(param.data()), 0);
  xldl::unInit();
  EXPECT_FALSE(xldl::bound());
}

TEST_F(EngineBindingTest, TasksGoThroughTheLoadedEngine) {
  installEngine();
  ASSERT_NE(xldl::init(), 0);
  EXPECT_TRUE(xldl::bound());

  TaskParamRecord param;
  const std::string folder = fake::hostPath("D:\\").string();
  std::filesystem::create_directories(folder);
  // The task is never started, so no server has to listen at this address.
  ASSERT_TRUE(param.build("http://127.0.0.1:9/a.GHO", "", "", "a.GHO", folder));
  const int task = xldl::createTask(param.data());
  ASSERT_NE(task, 0);

  TaskInfoRecord info;
  ASSERT_TRUE(info.build());
  ASSERT_NE(xldl::queryTaskInfo(task, info.data()), 0);
  EXPECT_EQ(info.stat(), 2);  // created, not started
  xldl::deleteTask(task);
  // A deleted task can still be queried, and it reports state 1 with no fail code.
  ASSERT_NE(xldl::queryTaskInfo(task, info.data()), 0);
  EXPECT_EQ(info.stat(), 1);
  EXPECT_EQ(info.fail_code(), 0);  // a cancel, not a failure
  // 0 is what a failed create returns, so it must never be accepted as a task.
  EXPECT_EQ(xldl::queryTaskInfo(0, info.data()), 0);
}

}  // namespace
}  // namespace starsail
