// The notification area and window hooks of the headless kit: shell requests are recorded and
// answered as the test says, icons are numbered tokens, and a hooked window's messages go
// through the same routing as the Win32 hook's.
#include <utility>

#include "platform/kit/model_lock.h"
#include "platform/kit/tray_backend.h"
#include "tests/fakes/headless_kit.h"

namespace starsail::fake {

namespace {

// The pointer leads into the model's window map, so it holds only while the model lock is held.
// Callers take the lock first and let the pointer go with it; a handle the map does not have gives
// null.
HeadlessWindow* windowOf(kit::NativeHandle window) {
  auto& windows = kit().windows;
  auto it = windows.find(window);
  return it == windows.end() ? nullptr : &it->second;
}

// A property that was never written, or was erased, reads as 0, so a missing routine comes back as
// a null pointer.
std::uintptr_t property(const HeadlessWindow& window, const char* name) {
  auto it = window.properties.find(name);
  return it == window.properties.end() ? 0 : it->second;
}

}  // namespace

// Works in two locked steps with the callback between them: the hook's properties are copied out
// under the lock, the routine runs without it, and the lock is taken again to record the message.
// An unknown window gets nothing.
void sendWindowMessage(kit::NativeHandle window, unsigned message, std::intptr_t lParam) {
  kit::TrayHookProperties properties;
  bool hooked = false;
  {
    kit::ModelGuard guard(kit::modelLock());
    HeadlessWindow* w = windowOf(window);
    if (!w) return;
    // Only the procedure now installed counts: once another one is put back, messages go straight
    // to ownMessages, even if the hook's properties are still there.
    hooked = w->procedure == trayHookProcedure;
    if (hooked) {
      properties.previousProcedure = property(*w, kit::tray::previousProcedureProperty);
      properties.callbackMessage = unsigned(property(*w, kit::tray::callbackMessageProperty));
      properties.taskbarCreatedMessage = unsigned(property(*w, kit::tray::taskbarCreatedProperty));
      properties.routine = reinterpret_cast<kit::TrayEventRoutine>(property(*w, kit::tray::routineProperty));
    }
  }
  if (hooked) {
    const kit::TrayHookStep step = kit::trayHookStep(message, lParam, properties);
    if (step.routineCode) properties.routine(*step.routineCode);  // outside the lock, as the system would
    if (!step.passOn) return;
  }
  kit::ModelGuard guard(kit::modelLock());
  // The window is looked up afresh because the lock was released in between, and the routine or
  // another thread may have changed the map by now.
  if (HeadlessWindow* w = windowOf(window)) w->ownMessages.push_back(message);
}

}  // namespace starsail::fake

namespace starsail::kit::tray_backend {

namespace {
// Raised before use and only under the lock, so the first icon is 0x1001, no number is given
// twice, and 0 stays free to mean no icon.
NativeHandle nextIcon = 0x1000;
}

unsigned registerTaskbarCreatedMessage() { return fake::taskbarCreatedMessage; }

bool isWindow(NativeHandle window) {
  ModelGuard guard(modelLock());
  return fake::windowOf(window) != nullptr;
}

NativeHandle smallIconOf(NativeHandle) { return 0; }

NativeHandle createIcon(std::string_view imageBytes) {
  // Empty bytes are the one input refused; other bytes are not decoded, so an icon here proves
  // nothing about the image.
  if (imageBytes.empty()) return 0;
  ModelGuard guard(modelLock());
  fake::kit().liveIcons.insert(++nextIcon);
  return nextIcon;
}

// The copy is a live icon with its own number, so it has to be destroyed separately from its
// source. An icon that is not live gives 0 and uses up no number.
NativeHandle copyIcon(NativeHandle icon) {
  ModelGuard guard(modelLock());
  if (!fake::kit().liveIcons.count(icon)) return 0;
  fake::kit().liveIcons.insert(++nextIcon);
  return nextIcon;
}

void destroyIcon(NativeHandle icon) {
  ModelGuard guard(modelLock());
  // Erasing a number that is not in the set does nothing, so 0 or an icon already destroyed may be
  // passed.
  fake::kit().liveIcons.erase(icon);
}

bool notifyShell(ShellOperation operation, const NotifyRecord& record) {
  ModelGuard guard(modelLock());
  // Recorded before the answer is given, so a test also sees the requests that the shell turned
  // down.
  fake::kit().shellNotices.push_back({operation, record});
  return fake::kit().shellTakesIcons;
}

NativeHandle installHook(NativeHandle window) {
  ModelGuard guard(modelLock());
  fake::HeadlessWindow* w = fake::windowOf(window);
  if (!w) return 0;
  // The caller must keep the returned procedure for removeHook. Hooking a window twice returns the
  // hook's own token the second time.
  return std::exchange(w->procedure, fake::trayHookProcedure);
}

void removeHook(NativeHandle window, NativeHandle previousProcedure) {
  ModelGuard guard(modelLock());
  if (fake::HeadlessWindow* w = fake::windowOf(window)) w->procedure = previousProcedure;
}

void writeHookProperties(NativeHandle window, const TrayHookProperties& properties) {
  ModelGuard guard(modelLock());
  fake::HeadlessWindow* w = fake::windowOf(window);
  if (!w) return;
  w->properties[tray::previousProcedureProperty] = properties.previousProcedure;
  w->properties[tray::callbackMessageProperty] = properties.callbackMessage;
  w->properties[tray::taskbarCreatedProperty] = properties.taskbarCreatedMessage;
  // A null routine removes the entry rather than storing 0; property() reads both the same way.
  if (properties.routine) w->properties[tray::routineProperty] = reinterpret_cast<std::uintptr_t>(properties.routine);
  else w->properties.erase(tray::routineProperty);
}

}  // namespace starsail::kit::tray_backend
