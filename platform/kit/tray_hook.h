// What the tray icon's hook does with each message of the window it hooks. The hook keeps its
// state in four properties of that window, so it needs nothing but the window: the window's
// procedure before the hook, the icon's callback message, the shell's "TaskbarCreated" message
// and the event routine.
#pragma once
#include <cstdint>
#include <optional>

namespace starsail::kit {

using NativeHandle = std::uintptr_t;  // a window, icon or procedure of the system; 0 is none
using TrayEventRoutine = void (*)(int code);

namespace tray {

inline constexpr unsigned callbackMessage = 11685;  // 0x2DA5, the icon's private message
inline constexpr unsigned destroyMessage = 2;       // WM_DESTROY

// Codes the event routine receives: the mouse message the shell reports for the icon, or one
// of the two notices below.
inline constexpr int leftDoubleClick = 515;  // WM_LBUTTONDBLCLK
inline constexpr int rightButtonDown = 516;  // WM_RBUTTONDOWN
inline constexpr int shellRestarted = 1120;  // the notification area was created anew
inline constexpr int ownerDestroyed = 1130;  // the hooked window is being destroyed

// Names of the window properties the hook reads.
inline constexpr const char* previousProcedureProperty = "WinProc";
inline constexpr const char* callbackMessageProperty = "CallbackMessage";
inline constexpr const char* taskbarCreatedProperty = "TaskbarCreatedMessage";
inline constexpr const char* routineProperty = "Exec Event";

}  // namespace tray

struct TrayHookProperties {
  NativeHandle previousProcedure = 0;
  unsigned callbackMessage = 0;
  unsigned taskbarCreatedMessage = 0;
  TrayEventRoutine routine = nullptr;  // none when the routine was not enabled
};

struct TrayHookStep {
  std::optional<int> routineCode;  // the routine is called with this code first
  bool passOn = true;              // then the message goes to the previous procedure (else the hook answers 0)
};

TrayHookStep trayHookStep(unsigned message, std::intptr_t lParam, const TrayHookProperties& properties);

}  // namespace starsail::kit
