#include "tests/fakes/headless_kit.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/kit/backend.h"
#include "platform/kit/model_lock.h"
#include "platform/kit/popup_menu.h"
#include "platform/kit/tray_hook.h"
#include "platform/kit/window.h"

namespace starsail::fake {

Kit& kit() {
  static Kit instance;
  return instance;
}

void resetKit() {
  kit::ModelGuard guard(kit::modelLock());
  kit() = Kit{};
}

}  // namespace starsail::fake

namespace starsail::kit::backend {

namespace {
std::recursive_mutex uiLock;  // one thread at a time acts as the user-interface thread
std::thread::id uiThread;
// Window handles as the system gives them: numbers that fit the 32 bits of a record's field.
NativeHandle lastWindowHandle = 0x10000;
// The message loop waits for its window's destruction.
std::mutex loopLock;
std::condition_variable windowDestroyed;
}  // namespace

void initialise() { uiThread = std::this_thread::get_id(); }
bool onUiThread() { return std::this_thread::get_id() == uiThread; }

void runOnUiThread(const std::function<void()>& routine) {
  std::lock_guard guard(uiLock);
  routine();
}

// As the real loop, it returns once the window has been destroyed (by a handler the test fires
// from another thread).
void runMessageLoop(WindowModel& mainWindow) {
  std::unique_lock guard(loopLock);
  windowDestroyed.wait(guard, [&] { return !mainWindow.loaded(); });
}
void pumpPendingInput() {}

void endInteraction() {
  ModelGuard guard(modelLock());
  fake::kit().interactionEnded = true;
}

bool interactionEnded() {
  ModelGuard guard(modelLock());
  return fake::kit().interactionEnded;
}

void loadWindow(WindowModel& window, bool modal) {
  {
    ModelGuard guard(modelLock());
    fake::kit().loadedWindows.push_back(window.name());
    if (!window.native) {  // a window loaded again while it is up keeps its handle
      lastWindowHandle += 0x10;
      window.native = reinterpret_cast<void*>(lastWindowHandle);
    }
    fake::kit().windows.try_emplace(reinterpret_cast<NativeHandle>(window.native));
  }
  window.created();
  if (!modal) return;
  std::function<void()> script;
  {
    ModelGuard guard(modelLock());
    const auto found = fake::kit().modalScripts.find(window.name());
    if (found != fake::kit().modalScripts.end()) script = found->second;
  }
  if (script) script();
}

void destroyWindow(WindowModel& window) {
  const NativeHandle handle = window.handle();
  fake::sendWindowMessage(handle, tray::destroyMessage);
  {
    ModelGuard guard(modelLock());
    fake::kit().windows.erase(handle);
    window.native = nullptr;
  }
  window.destroyed();
  std::lock_guard guard(loopLock);
  windowDestroyed.notify_all();
}
void windowVisibilityChanged(WindowModel&) {}
void propertyChanged(ControlState& control, Property property) {
  if (property != Property::picture) return;
  ModelGuard guard(modelLock());
  fake::kit().pictures.emplace_back(control.name, control.picture);
}

int messageBox(const MessageBoxRequest& request) {
  std::function<void(const MessageBoxRequest&)> whileShown;
  {
    ModelGuard guard(modelLock());
    fake::kit().boxes.push_back(request);
    whileShown = fake::kit().whileShown;
  }
  if (whileShown) whileShown(request);
  ModelGuard guard(modelLock());
  auto& k = fake::kit();
  if (!k.answers.empty()) {
    int answer = k.answers.front();
    k.answers.pop_front();
    return answer;
  }
  return request.countdownMs > 0 ? 1 : int(request.buttons.size());
}

void popUpMenu(const PopupMenu& menu, int x, int y, bool atCursor) {
  int choice = 0;
  {
    ModelGuard guard(modelLock());
    auto& k = fake::kit();
    fake::ShownMenu shown{{}, x, y, atCursor};
    for (auto& item : menu.items()) shown.items.push_back(item.text);
    k.menus.push_back(shown);
    if (!k.menuChoices.empty()) {
      choice = k.menuChoices.front();
      k.menuChoices.pop_front();
    }
  }
  if (choice) menu.chosen(choice);
}

}  // namespace starsail::kit::backend
