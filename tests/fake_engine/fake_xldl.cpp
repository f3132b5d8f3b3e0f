/*
 * Plays the download engine from a script instead of downloading anything. XL_CreateTask numbers a
 * task and stores its default figures, and the handle it returns is that number cast to a pointer.
 * The later calls turn the handle back into the number, log themselves in the script or answer
 * from it. A test changes the same script through fakeXlScript between calls, so the next query
 * reports the new figures.
 */
#include "tests/fake_engine/fake_xldl.h"

#include <cstring>

#include "engine/include/xldl.h"
#include "engine/include/xldl_records.h"

using starsail::fake::FakeXl;

extern "C" __attribute__((visibility("default"))) FakeXl* fakeXlScript() {
  static FakeXl script;
  return &script;
}

namespace {

int handleOf(XL_TASK task) { return int(reinterpret_cast<std::intptr_t>(task)); }

// Logs the call even when the task is unknown; only the result, 1 or 0, tells the two cases apart.
// A delete is logged like the rest and leaves the task's entry in place.
int record(const char* what, XL_TASK task) {
  const int id = handleOf(task);
  fakeXlScript()->calls.push_back(std::string(what) + " " + std::to_string(id));
  return fakeXlScript()->tasks.count(id) ? 1 : 0;
}

// T comes from the field passed in, so that field's type sets how many bytes are written. memcpy
// is used because an offset in the record need not be aligned for T.
template <typename T>
void put(void* record, int offset, T value) {
  std::memcpy(static_cast<unsigned char*>(record) + offset, &value, sizeof value);
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int XL_Init(void) { return 1; }
__attribute__((visibility("default"))) int XL_UnInit(void) { return 1; }

__attribute__((visibility("default"))) XL_TASK XL_CreateTask(const void*) {
  FakeXl& script = *fakeXlScript();
  const int id = script.nextTask++;
  // Replaces whatever a test stored under this number beforehand. Digests sit in a map of their
  // own, so they can be set before the task exists.
  script.tasks[id] = {};
  script.calls.push_back("create " + std::to_string(id));
  return reinterpret_cast<XL_TASK>(std::intptr_t(id));
}

__attribute__((visibility("default"))) int XL_StartTask(XL_TASK task) { return record("start", task); }
__attribute__((visibility("default"))) int XL_StopTask(XL_TASK task) { return record("stop", task); }
__attribute__((visibility("default"))) int XL_DeleteTask(XL_TASK task) { return record("delete", task); }

__attribute__((visibility("default"))) int XL_QueryTaskInfoEx(XL_TASK task, void* info) {
  FakeXl& script = *fakeXlScript();
  auto it = script.tasks.find(handleOf(task));
  if (script.queriesFail || it == script.tasks.end()) return 0;
  std::memset(info, 0, XL_INFO_SIZE);
  put(info, XL_INFO_STAT, it->second.stat);
  put(info, XL_INFO_FAIL_CODE, it->second.failCode);
  put(info, XL_INFO_TOTAL_SIZE, it->second.totalSize);
  put(info, XL_INFO_TOTAL_DOWNLOAD, it->second.totalDownload);
  put(info, XL_INFO_PERCENT, it->second.percent);
  put(info, XL_INFO_SPEED, it->second.speed);
  return 1;
}

__attribute__((visibility("default"))) int XL_QueryTaskSha256(XL_TASK task, char* digest) {
  FakeXl& script = *fakeXlScript();
  const int id = handleOf(task);
  const auto it = script.tasks.find(id);
  const auto sha256 = script.sha256.find(id);
  if (it == script.tasks.end() || it->second.stat != XL_STAT_COMPLETE || sha256 == script.sha256.end() ||
      sha256->second.size() != 64) {
    return 0;
  }
  // Copies 65 bytes, the 64 digits and the closing zero, so the caller's buffer must hold that
  // many.
  std::memcpy(digest, sha256->second.c_str(), sha256->second.size() + 1);
  return 1;
}

}  // extern "C"
