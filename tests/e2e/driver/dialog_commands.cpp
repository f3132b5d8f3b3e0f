/*
 * Locates a control in a visible dialog by title, control id and window class, then sets its text
 * or clicks it through window messages. Both commands go through dialogControl, which polls until
 * a match turns up, so a script may call them before the dialog has opened.
 */
#include "dialog_commands.h"

#include <cstdlib>

#include "window_finder.h"

namespace driver {
namespace {

struct ControlSearch {
  int id;
  const wchar_t* className;
  HWND found = nullptr;
};

// FALSE ends the enumeration at the first match. A control with the right id but another class is
// passed over.
BOOL CALLBACK visitControl(HWND window, LPARAM param) {
  auto* s = reinterpret_cast<ControlSearch*>(param);
  if (GetDlgCtrlID(window) == s->id && classOf(window) == s->className && IsWindowVisible(window)) {
    s->found = window;
    return FALSE;
  }
  return TRUE;
}

// The control of that id and window class inside the dialog titled `caption`, waiting for the
// dialog up to ten seconds.
HWND dialogControl(const std::string& caption, const std::string& id, const wchar_t* className) {
  return waitFor([&]() -> HWND {
    for (HWND dialog : topWindowsWithCaption(wide(caption))) {
      ControlSearch search{std::atoi(id.c_str()), className};
      EnumChildWindows(dialog, visitControl, reinterpret_cast<LPARAM>(&search));
      if (search.found) return search.found;
    }
    return nullptr;
  }, 10);
}

}  // namespace

int dialogType(const Args& a) {
  HWND edit = dialogControl(a.at(1), a.at(2), L"Edit");
  if (!edit) return fail("no edit box " + a.at(2) + " in a dialog " + a.at(1));
  const std::wstring text = wide(a.at(3));
  DWORD_PTR result = 0;
  // The system carries WM_SETTEXT text across processes, so a local pointer will do here.
  if (!SendMessageTimeoutW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG, 5000, &result))
    return fail("the dialog does not answer");
  return 0;
}

int dialogPress(const Args& a) {
  HWND button = dialogControl(a.at(1), a.at(2), L"Button");
  if (!button) return fail("no button " + a.at(2) + " in a dialog " + a.at(1));
  // Posted, because a sent click would hold the driver for as long as its handler runs, for
  // instance while it shows another modal dialog.
  PostMessageW(button, BM_CLICK, 0, 0);
  return 0;
}

}  // namespace driver
