/*
 * Enumerates the desktop's windows and collects those whose layout name or caption matches. The
 * callbacks receive a search structure on the caller's stack through LPARAM, which works because
 * the enumeration finishes before the caller returns. No match gives an empty vector.
 */
#include "window_finder.h"

namespace driver {

std::wstring layoutNameOf(HWND window) {
  // The property holds a global atom rather than a pointer, so its string can be looked up from
  // another process.
  auto atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(GetPropW(window, L"StarSailName")));
  if (!atom) return {};
  wchar_t name[256];
  UINT n = GlobalGetAtomNameW(atom, name, 256);
  return std::wstring(name, n);
}

namespace {

struct Search {
  const std::wstring* name;
  std::vector<HWND>* found;
};

BOOL CALLBACK visitChild(HWND window, LPARAM param) {
  auto* s = reinterpret_cast<Search*>(param);
  if (layoutNameOf(window) == *s->name) s->found->push_back(window);
  return TRUE;
}

// EnumWindows reports top-level windows only; EnumChildWindows then covers their descendants at
// every depth.
BOOL CALLBACK visitTop(HWND window, LPARAM param) {
  visitChild(window, param);
  EnumChildWindows(window, visitChild, param);
  return TRUE;
}

}  // namespace

std::vector<HWND> windowsNamed(const std::wstring& name) {
  // Splits at the first slash: "main/list" looks for list and then keeps the hits whose root
  // window is named main.
  const size_t slash = name.find(L'/');
  const std::wstring control = slash == std::wstring::npos ? name : name.substr(slash + 1);
  std::vector<HWND> found;
  Search search{&control, &found};
  EnumWindows(visitTop, reinterpret_cast<LPARAM>(&search));
  if (slash == std::wstring::npos) return found;
  const std::wstring window = name.substr(0, slash);
  // GA_ROOT climbs the parent chain, so nesting depth does not matter; a top-level window is its
  // own root.
  std::erase_if(found, [&](HWND w) { return layoutNameOf(GetAncestor(w, GA_ROOT)) != window; });
  return found;
}

namespace {

struct CaptionSearch {
  const std::wstring* caption;
  std::vector<HWND>* found;
};

BOOL CALLBACK visitCaption(HWND window, LPARAM param) {
  auto* s = reinterpret_cast<CaptionSearch*>(param);
  // Visibility is tested first, which spares hidden windows a text request that can take up to
  // five seconds.
  if (IsWindowVisible(window) && textOf(window) == *s->caption) s->found->push_back(window);
  return TRUE;
}

}  // namespace

std::vector<HWND> topWindowsWithCaption(const std::wstring& caption) {
  std::vector<HWND> found;
  CaptionSearch search{&caption, &found};
  EnumWindows(visitCaption, reinterpret_cast<LPARAM>(&search));
  return found;
}

// Sends WM_GETTEXT itself because GetWindowTextW cannot fetch the text of a control in another
// process. Text beyond 4095 characters is cut, and a window that does not answer reads as empty.
std::wstring textOf(HWND window) {
  wchar_t text[4096];
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &length))
    return {};
  return std::wstring(text, size_t(length));
}

std::wstring classOf(HWND window) {
  wchar_t name[128];
  int n = GetClassNameW(window, name, 128);
  return std::wstring(name, size_t(n > 0 ? n : 0));
}

}  // namespace driver
