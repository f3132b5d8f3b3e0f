// The program's side of the download engine: xldl.dll, loaded from its fixed place the first
// time any of its functions is called. While the library cannot be loaded every call does
// nothing and returns 0, so no task is ever created without it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace starsail::xldl {

inline constexpr const char* libraryPath = "c:\\StarSail\\xldl.dll";

// True once the library is loaded with all seven functions.
bool bound();

int init();                                        // XL_Init: nonzero when the engine started
void unInit();                                     // XL_UnInit; nothing when never bound
int createTask(const std::uint8_t* taskParam);     // XL_CreateTask: the task's handle, 0 for none
void startTask(int task);                          // XL_StartTask
void stopTask(int task);                           // XL_StopTask
void deleteTask(int task);                         // XL_DeleteTask
int queryTaskInfo(int task, std::uint8_t* taskInfo);  // XL_QueryTaskInfoEx: nonzero when filled
// XL_QueryTaskSha256, which an older engine does not have: the SHA-256 of a complete task's
// file as 64 lower-case hex digits, computed while it downloaded; nothing when not known.
std::optional<std::string> taskSha256(int task);

// Unloads the library (after XL_UnInit when it was bound); the next call loads it again.
void release();

}  // namespace starsail::xldl
