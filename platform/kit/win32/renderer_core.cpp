// The user-interface thread: initialisation, marshalling, the message loop.
#include <windows.h>
#include <commctrl.h>

#include <atomic>


#include "platform/kit/backend.h"
#include "platform/kit/win32/keyboard.h"
#include "platform/kit/win32/pictures.h"
#include "platform/kit/win32/renderer.h"
#include "platform/kit/win32/skin.h"
#include "platform/win32/wide.h"

namespace starsail::kit::win32r {

namespace {

// Zero until initialise runs; no thread has that id, so onUiThread is false everywhere before
// then.
DWORD uiThreadId = 0;
// A message-only window owned by the user-interface thread, so whatever is sent or posted to it is
// handled there.
HWND dispatcherWindow = nullptr;
std::atomic<bool> ending{false};

// The two messages differ in lifetime. A routine is sent, so its sender is still waiting and keeps
// it alive; a property change is posted, so its ControlState must still exist when the message is
// taken from the queue.
LRESULT CALLBACK dispatcherProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case runRoutineMessage:
      (*reinterpret_cast<const std::function<void()>*>(wParam))();
      return 0;
    case applyPropertyMessage:
      applyProperty(*reinterpret_cast<ControlState*>(wParam), static_cast<Property>(lParam));
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

// With a null background, default erasing paints nothing and the window procedure has to cover its
// whole area.
void registerClass(const wchar_t* name, WNDPROC proc, HBRUSH background, UINT style = 0) {
  WNDCLASSEXW cls{};
  cls.cbSize = sizeof cls;
  cls.style = style;
  cls.lpfnWndProc = proc;
  cls.hInstance = instance();
  cls.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512) /* IDC_ARROW */);
  cls.hbrBackground = background;
  cls.lpszClassName = name;
  cls.hIcon = LoadIconW(instance(), MAKEINTRESOURCEW(1));
  RegisterClassExW(&cls);
}

}  // namespace

HINSTANCE instance() { return GetModuleHandleW(nullptr); }
HWND dispatcher() { return dispatcherWindow; }

void tagWindow(HWND window, const std::string& name, ControlState* state) {
  const std::wstring wideName = win32::wide(name);
  // Each call adds a reference to a global atom, which the system keeps even after the process
  // ends, so every tagged window needs untagWindow.
  SetPropW(window, nameProperty, reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(GlobalAddAtomW(wideName.c_str()))));
  // A window tagged without a model, as tagTopWindow does, gives null from stateOf.
  if (state) SetPropW(window, stateProperty, state);
}

void tagTopWindow(HWND window, const std::string& name) {
  tagWindow(window, name, nullptr);
  SetPropW(window, faceProperty, reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(GlobalAddAtomW(uiFaceName()))));
}

void untagWindow(HWND window) {
  // RemovePropW hands back the stored atom, or null when there is none, so untagging a window
  // twice releases its atom only once.
  if (ATOM atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(RemovePropW(window, nameProperty)))) GlobalDeleteAtom(atom);
  if (ATOM atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(RemovePropW(window, faceProperty)))) GlobalDeleteAtom(atom);
  RemovePropW(window, stateProperty);
}

namespace {
BOOL CALLBACK untagChild(HWND child, LPARAM) {
  untagWindow(child);
  return TRUE;
}
}  // namespace

void untagTree(HWND window) {
  // The enumeration reaches children of children too, so no recursion is needed.
  EnumChildWindows(window, untagChild, 0);
  untagWindow(window);
}

ControlState* stateOf(HWND window) { return static_cast<ControlState*>(GetPropW(window, stateProperty)); }

}  // namespace starsail::kit::win32r

namespace starsail::kit::backend {

using namespace win32r;

// The first thread to call this becomes the user-interface thread for good, and later calls return
// at once. The dispatcher window comes last because its class has to be registered before it can
// be created.
void initialise() {
  if (uiThreadId) return;
  uiThreadId = GetCurrentThreadId();
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS | ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  startPictures();
  createSkin();
  registerClass(topWindowClass, topWindowProc, nullptr, CS_DBLCLKS);
  registerClass(containerClass, containerProc, nullptr);
  registerClass(pictureClass, pictureProc, nullptr);
  registerClass(iconItemClass, iconItemProc, nullptr);
  registerClass(messageBoxClass, messageBoxProc, nullptr, CS_DROPSHADOW);
  registerClass(dispatcherClass, dispatcherProc, nullptr);
  dispatcherWindow = CreateWindowExW(0, dispatcherClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance(), nullptr);
}

bool onUiThread() { return GetCurrentThreadId() == uiThreadId; }

// SendMessageW returns only after the routine has finished, so passing the address of the caller's
// function is enough. The worker stays blocked for as long as the user-interface thread handles no
// messages, so that thread must not be waiting for the worker.
void runOnUiThread(const std::function<void()>& routine) {
  if (onUiThread()) {
    routine();
    return;
  }
  // The worker waits while the user-interface thread runs the routine, modal loops included.
  SendMessageW(dispatcherWindow, runRoutineMessage, reinterpret_cast<WPARAM>(&routine), 0);
}

// The model is checked between messages, so unloading the window ends the loop once the current
// message is done. WM_QUIT (0) and an error (-1) from GetMessageW end it as well.
void runMessageLoop(WindowModel& mainWindow) {
  MSG msg;
  while (mainWindow.loaded() && GetMessageW(&msg, nullptr, 0, 0) > 0) dispatchMessage(msg);
}

// Only a waiting key or mouse message starts the pump, but once started it empties the queue of
// every kind of message.
void pumpPendingInput() {
  if (!GetInputState()) return;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) dispatchMessage(msg);
}

// Nothing here clears the flag again; it is atomic so that any thread may read or set it.
void endInteraction() { ending = true; }
bool interactionEnded() { return ending; }

void propertyChanged(ControlState& control, Property property) {
  if (onUiThread()) {
    applyProperty(control, property);
    return;
  }
  // Posted, not sent: a worker never waits for the user-interface thread just to set a caption.
  // The message carries the property, and applying it reads the model as it is then.
  PostMessageW(dispatcherWindow, applyPropertyMessage, reinterpret_cast<WPARAM>(&control), static_cast<LPARAM>(property));
}

}  // namespace starsail::kit::backend
