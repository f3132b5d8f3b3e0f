/*
 * Resolves the engine's exported functions at run time and passes calls on to them. functions()
 * loads the library on demand and returns null until the required symbols are all found; the
 * wrappers check for that, and unInit asks bound() first. A failed load is not remembered, so the
 * next call tries again. One mutex guards the binding, and task handles travel as int between the
 * wrappers and their callers.
 */
#include "download/engine_binding.h"

#include <memory>
#include <mutex>

#include "platform/library.h"

namespace starsail::xldl {

namespace {

#if defined(_WIN32) && defined(__i386__)
// On 32-bit x86 Windows the calling convention is part of the function type; a mismatch would
// upset the stack.
#define XLDL_CALL __cdecl
#else
#define XLDL_CALL
#endif

using Task = void*;

struct Functions {
  int(XLDL_CALL* init)();
  int(XLDL_CALL* unInit)();
  Task(XLDL_CALL* createTask)(const void*);
  int(XLDL_CALL* startTask)(Task);
  int(XLDL_CALL* stopTask)(Task);
  int(XLDL_CALL* deleteTask)(Task);
  int(XLDL_CALL* queryTaskInfoEx)(Task, void*);
  int(XLDL_CALL* queryTaskSha256)(Task, char*);  // null in an engine without it
};

struct Binding {
  std::unique_ptr<DynamicLibrary> library;
  Functions functions{};
  bool complete = false;
};

std::mutex bindingLock;
Binding binding;

template <typename Function>
bool resolve(const DynamicLibrary& library, const char* name, Function& out) {
  out = reinterpret_cast<Function>(library.symbol(name));
  return out != nullptr;
}

// Loads the library once it is there; a library without all seven functions is not used.
const Functions* functions() {
  std::lock_guard guard(bindingLock);
  // Callers use the pointer after the lock is gone, and release() clears what it points to, so no
  // other thread may be inside an engine call when release() runs.
  if (binding.complete) return &binding.functions;
  auto library = std::make_unique<DynamicLibrary>(libraryPath);
  if (!library->loaded()) return nullptr;
  Functions f{};
  const bool all = resolve(*library, "XL_Init", f.init) && resolve(*library, "XL_UnInit", f.unInit) &&
                   resolve(*library, "XL_CreateTask", f.createTask) && resolve(*library, "XL_StartTask", f.startTask) &&
                   resolve(*library, "XL_StopTask", f.stopTask) && resolve(*library, "XL_DeleteTask", f.deleteTask) &&
                   resolve(*library, "XL_QueryTaskInfoEx", f.queryTaskInfoEx);
  if (!all) return nullptr;
  resolve(*library, "XL_QueryTaskSha256", f.queryTaskSha256);
  binding.library = std::move(library);
  binding.functions = f;
  binding.complete = true;
  return &binding.functions;
}

// Reverses the narrowing in createTask, so a handle must fit in an int to survive the round trip.
Task handleOf(int task) { return reinterpret_cast<Task>(static_cast<std::intptr_t>(task)); }

}  // namespace

bool bound() {
  std::lock_guard guard(bindingLock);
  return binding.complete;
}

int init() {
  const Functions* f = functions();
  return f ? f->init() : 0;
}

void unInit() {
  // Asking bound() first keeps a shutdown from loading the library merely to close it.
  if (bound()) functions()->unInit();
}

int createTask(const std::uint8_t* taskParam) {
  const Functions* f = functions();
  if (!f || !taskParam) return 0;
  return static_cast<int>(reinterpret_cast<std::intptr_t>(f->createTask(taskParam)));
}

void startTask(int task) {
  if (const Functions* f = functions(); f && task) f->startTask(handleOf(task));
}

void stopTask(int task) {
  if (const Functions* f = functions(); f && task) f->stopTask(handleOf(task));
}

void deleteTask(int task) {
  if (const Functions* f = functions(); f && task) f->deleteTask(handleOf(task));
}

void release() {
  // Must come before the guard: unInit takes bindingLock itself, and std::mutex is not recursive.
  // The library also has to be loaded still for this call.
  unInit();
  std::lock_guard guard(bindingLock);
  binding = Binding{};
}

int queryTaskInfo(int task, std::uint8_t* taskInfo) {
  const Functions* f = functions();
  if (!f || !task || !taskInfo) return 0;
  return f->queryTaskInfoEx(handleOf(task), taskInfo);
}

std::optional<std::string> taskSha256(int task) {
  const Functions* f = functions();
  if (!f || !f->queryTaskSha256 || !task) return std::nullopt;
  // Room for 64 digits and a terminator. It is zero-filled, so a shorter answer leaves zero bytes
  // that fail the digit check below.
  char digest[65] = {};
  if (!f->queryTaskSha256(handleOf(task), digest)) return std::nullopt;
  const std::string text(digest, 64);
  if (text.find_first_not_of("0123456789abcdef") != std::string::npos) return std::nullopt;
  return text;
}

}  // namespace starsail::xldl
