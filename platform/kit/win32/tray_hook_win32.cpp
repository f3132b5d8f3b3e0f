// The tray icon's hook in front of the owner window's procedure. Its state is in the window's
// properties, so one procedure serves any window.
#include <windows.h>

#include "platform/kit/tray_backend.h"
#include "platform/win32/wide.h"

namespace starsail::kit::tray_backend {

namespace {

std::uintptr_t property(HWND window, const char* name) {
  return reinterpret_cast<std::uintptr_t>(GetPropW(window, win32::wide(name).c_str()));
}

void setProperty(HWND window, const char* name, std::uintptr_t value) {
  SetPropW(window, win32::wide(name).c_str(), reinterpret_cast<HANDLE>(value));
}

TrayHookProperties propertiesOf(HWND window) {
  TrayHookProperties p;
  p.previousProcedure = property(window, tray::previousProcedureProperty);
  p.callbackMessage = unsigned(property(window, tray::callbackMessageProperty));
  p.taskbarCreatedMessage = unsigned(property(window, tray::taskbarCreatedProperty));
  p.routine = reinterpret_cast<TrayEventRoutine>(property(window, tray::routineProperty));
  return p;
}

LRESULT CALLBACK trayHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const TrayHookProperties properties = propertiesOf(window);
  const TrayHookStep step = trayHookStep(message, lParam, properties);
  if (step.routineCode) properties.routine(*step.routineCode);
  if (!step.passOn) return 0;
  if (!properties.previousProcedure) return DefWindowProcW(window, message, wParam, lParam);
  return CallWindowProcW(reinterpret_cast<WNDPROC>(properties.previousProcedure), window, message, wParam, lParam);
}

NativeHandle procedureOf(HWND window) { return static_cast<NativeHandle>(GetWindowLongPtrW(window, GWLP_WNDPROC)); }

}  // namespace

NativeHandle installHook(NativeHandle window) {
  HWND w = reinterpret_cast<HWND>(window);
  // Already hooked (by another icon object): the procedure before the hook is the one to keep.
  if (procedureOf(w) == reinterpret_cast<NativeHandle>(trayHook)) return property(w, tray::previousProcedureProperty);
  return static_cast<NativeHandle>(SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(trayHook)));
}

void removeHook(NativeHandle window, NativeHandle previousProcedure) {
  HWND w = reinterpret_cast<HWND>(window);
  // A procedure put in front of the hook later would be cut off by putting the old one back.
  if (procedureOf(w) == reinterpret_cast<NativeHandle>(trayHook))
    SetWindowLongPtrW(w, GWLP_WNDPROC, static_cast<LONG_PTR>(previousProcedure));
}

void writeHookProperties(NativeHandle window, const TrayHookProperties& properties) {
  HWND w = reinterpret_cast<HWND>(window);
  setProperty(w, tray::previousProcedureProperty, properties.previousProcedure);
  setProperty(w, tray::callbackMessageProperty, properties.callbackMessage);
  setProperty(w, tray::taskbarCreatedProperty, properties.taskbarCreatedMessage);
  if (properties.routine) setProperty(w, tray::routineProperty, reinterpret_cast<std::uintptr_t>(properties.routine));
  else RemovePropW(w, win32::wide(tray::routineProperty).c_str());
}

}  // namespace starsail::kit::tray_backend
