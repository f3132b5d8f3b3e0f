// The exported functions: thin wrappers over the engine. A null record or an unknown
// handle is answered with 0, never a crash.
#include <cstdint>
#include <cstring>

#include "engine/abi/records.h"
#include "engine/core/engine.h"
#include "engine/core/library_folder.h"
#include "engine/core/settings.h"
#include "engine/include/xldl.h"

using starsail::engine::Engine;

namespace {

// The handle crosses the C interface as the value of an opaque pointer, which is converted here
// and not dereferenced; XL_CreateTask makes the opposite conversion.
Engine::Handle handleOf(XL_TASK task) { return reinterpret_cast<Engine::Handle>(task); }

}  // namespace

extern "C" {

XL_API int XL_CALL XL_Init(void) {
  // The settings are loaded anew on each call, before init receives them.
  const auto settingsFile = starsail::engine::libraryFolder() / "download" / "xldl.ini";
  return Engine::instance().init(starsail::engine::loadSettings(settingsFile)) ? 1 : 0;
}

XL_API int XL_CALL XL_UnInit(void) {
  Engine::instance().uninit();
  return 1;
}

// No size is passed along, so the caller's block must hold the complete record. The engine gets
// the parsed request, not the block itself.
XL_API XL_TASK XL_CALL XL_CreateTask(const void* taskParamRecord) {
  if (!taskParamRecord) return nullptr;
  const auto request = starsail::engine::readTaskParamRecord(static_cast<const std::uint8_t*>(taskParamRecord));
  return reinterpret_cast<XL_TASK>(Engine::instance().create(request));
}

XL_API int XL_CALL XL_StartTask(XL_TASK task) { return Engine::instance().start(handleOf(task)) ? 1 : 0; }

XL_API int XL_CALL XL_StopTask(XL_TASK task) { return Engine::instance().stop(handleOf(task)) ? 1 : 0; }

XL_API int XL_CALL XL_DeleteTask(XL_TASK task) { return Engine::instance().remove(handleOf(task)) ? 1 : 0; }

XL_API int XL_CALL XL_QueryTaskInfoEx(XL_TASK task, void* taskInfoRecord) {
  if (!taskInfoRecord) return 0;
  const auto snapshot = Engine::instance().query(handleOf(task));
  // The record is written only after this test, so a call answered with 0 leaves the caller's
  // buffer untouched.
  if (!snapshot) return 0;
  starsail::engine::writeTaskInfoRecord(*snapshot, static_cast<std::uint8_t*>(taskInfoRecord));
  return 1;
}

// The caller's buffer needs 65 bytes: 64 characters and the closing null that c_str supplies.
// Until the task is complete and has a digest of that length, the answer is 0 and nothing is
// written.
XL_API int XL_CALL XL_QueryTaskSha256(XL_TASK task, char* digest) {
  if (!digest) return 0;
  const auto snapshot = Engine::instance().query(handleOf(task));
  if (!snapshot || snapshot->state != XL_STAT_COMPLETE || snapshot->sha256.size() != 64) return 0;
  std::memcpy(digest, snapshot->sha256.c_str(), 65);
  return 1;
}

}  // extern "C"
