/*
 * Gives a message loop its keyboard handling: Enter and Esc are tried first as shortcuts, then the
 * dialog code of Windows gets the message, and what neither takes is translated and dispatched.
 * That dialog code answers Tab with WM_NEXTDLGCTL to the root window, which message boxes pass on
 * to moveFocus.
 */
#include "platform/kit/win32/keyboard.h"

#include "platform/kit/win32/renderer.h"

namespace starsail::kit::win32r {

namespace {

bool isClass(HWND window, const wchar_t* name) {
  wchar_t cls[64];
  return window && GetClassNameW(window, cls, 64) && lstrcmpiW(cls, name) == 0;
}

bool isPushButton(HWND window) {
  if (!isClass(window, L"Button")) return false;
  const LONG_PTR type = GetWindowLongPtrW(window, GWL_STYLE) & BS_TYPEMASK;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

// Has to run before IsDialogMessageW, which would itself turn Enter and Esc into WM_COMMAND
// messages.
bool handledKey(const MSG& m, HWND root) {
  if (m.message != WM_KEYDOWN) return false;
  const bool box = isClass(root, messageBoxClass);
  if (m.wParam == VK_RETURN) {
    HWND focus = GetFocus();
    if (isPushButton(focus) && IsWindowEnabled(focus)) {
      SendMessageW(focus, BM_CLICK, 0, 0);
      return true;
    }
    if (box) {
      SendMessageW(root, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      return true;
    }
  }
  if (m.wParam == VK_ESCAPE && box) {
    PostMessageW(root, WM_CLOSE, 0, 0);
    return true;
  }
  return false;
}

}  // namespace

void moveFocus(HWND root, WPARAM wParam, LPARAM lParam) {
  HWND focus = GetFocus();
  // GetNextDlgTabItem needs a control inside root, or null to start the search at an end of the
  // tab order.
  if (focus && focus != root && !IsChild(root, focus)) focus = nullptr;
  if (focus == root) focus = nullptr;
  HWND next = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(root, focus, wParam != 0);
  if (!next) return;
  SendMessageW(root, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
  SetFocus(next);
}

void dispatchMessage(MSG& message) {
  HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  if (root && (isClass(root, topWindowClass) || isClass(root, messageBoxClass))) {
    if (handledKey(message, root)) return;
    if (IsDialogMessageW(root, &message)) return;
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

}  // namespace starsail::kit::win32r
