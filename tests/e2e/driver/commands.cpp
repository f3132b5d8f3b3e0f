#include "commands.h"

#include <cstdio>
#include <functional>
#include <map>

#include "command_support.h"
#include "dialog_commands.h"
#include "list_commands.h"
#include "picture_tint.h"
#include "platform/win32/handle.h"
#include "program_messages.h"
#include "text_commands.h"
#include "window_finder.h"

namespace driver {

namespace {

HWND visibleMessageBox() {
  for (HWND box : windowsNamed(L"messageBox"))
    if (IsWindowVisible(box)) return box;
  return nullptr;
}

// wait-window CAPTION [SECONDS]: a visible top-level window with that caption.
int waitWindow(const Args& a) {
  HWND w = waitFor([&] {
    auto found = topWindowsWithCaption(wide(a.at(1)));
    return found.empty() ? HWND(nullptr) : found.front();
  }, secondsArg(a, 2, 30));
  if (!w) return fail("no window with caption " + a.at(1));
  print(std::to_string(reinterpret_cast<ULONG_PTR>(w)));
  return 0;
}

// caption NAME [SECONDS]: the text of a control.
int caption(const Args& a) {
  HWND w = waitFor([&] { return firstNamed(a.at(1)); }, secondsArg(a, 2, 10));
  if (!w) return fail("no control named " + a.at(1));
  print(narrow(textOf(w)));
  return 0;
}

// wait-caption NAME TEXT [SECONDS]: until the control's text is TEXT.
int waitCaption(const Args& a) {
  const std::wstring wanted = wide(a.at(2));
  HWND w = waitFor([&] {
    HWND c = firstNamed(a.at(1));
    return c && textOf(c) == wanted ? c : HWND(nullptr);
  }, secondsArg(a, 3, 30));
  if (!w) {
    HWND c = firstNamed(a.at(1));
    return fail("control " + a.at(1) + " reads '" + (c ? narrow(textOf(c)) : "<missing>") + "', not '" + a.at(2) + "'");
  }
  return 0;
}

// The visible, enabled, checked and minimised state of a window.
// "checked=?" while the program's window thread does not answer (it waits for a program it
// started), since only that thread knows.
std::string flagsOf(HWND w) {
  std::string checked = "0";
  DWORD_PTR state = 0;
  if (classOf(w) == L"Button")
    checked = !SendMessageTimeoutW(w, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &state) ? "?"
              : state == BST_CHECKED                                                   ? "1"
                                                                                        : "0";
  return "visible=" + std::to_string(IsWindowVisible(w) ? 1 : 0) + " enabled=" + std::to_string(IsWindowEnabled(w) ? 1 : 0) +
         " checked=" + checked + " iconic=" + std::to_string(IsIconic(w) ? 1 : 0);
}

// flags NAME: visible, enabled, checked and minimised state.
int flags(const Args& a) {
  HWND w = firstNamed(a.at(1));
  if (!w) return fail("no control named " + a.at(1));
  print(flagsOf(w));
  return 0;
}

// wait-flags NAME TEXT [SECONDS]: until the flags of the control contain TEXT ("visible=0").
int waitFlags(const Args& a) {
  HWND w = waitFor([&] {
    HWND c = firstNamed(a.at(1));
    return c && flagsOf(c).find(a.at(2)) != std::string::npos ? c : HWND(nullptr);
  }, secondsArg(a, 3, 30));
  if (!w) {
    HWND c = firstNamed(a.at(1));
    return fail("control " + a.at(1) + " has '" + (c ? flagsOf(c) : "<missing>") + "', not '" + a.at(2) + "'");
  }
  return 0;
}

// click NAME: as the user would.
int click(const Args& a) {
  HWND w = waitFor([&] { return firstNamed(a.at(1)); }, secondsArg(a, 2, 10));
  if (!w) return fail("no control named " + a.at(1));
  if (!IsWindowEnabled(w)) return fail("control " + a.at(1) + " is disabled");
  if (_wcsicmp(classOf(w).c_str(), L"Button") == 0) {
    PostMessageW(w, BM_CLICK, 0, 0);
  } else {
    RECT r;
    GetClientRect(w, &r);
    LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
    PostMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(w, WM_LBUTTONUP, 0, at);
  }
  return 0;
}

// A message box button's caption without the countdown it may carry ("确定 (5)" reads "确定").
std::wstring withoutCountdown(std::wstring caption) {
  const size_t open = caption.rfind(L" (");
  if (open != std::wstring::npos && caption.size() > open + 3 && caption.back() == L')' &&
      caption.find_first_not_of(L"0123456789", open + 2) == caption.size() - 1)
    caption.resize(open);
  return caption;
}

HWND textOfBox(HWND box) {
  for (HWND w : windowsNamed(L"messageBox#text"))
    if (GetAncestor(w, GA_ROOT) == box) return w;
  return nullptr;
}

// A visible message box whose title and text are there: the window shows before its captions
// have arrived from the program's UI thread.
HWND filledMessageBox() {
  HWND b = visibleMessageBox();
  if (!b || textOf(b).empty()) return nullptr;
  HWND text = textOfBox(b);
  return text && !textOf(text).empty() ? b : nullptr;
}

// box [SECONDS]: prints the visible message box as title|text|buttons.
int box(const Args& a) {
  HWND b = waitFor(filledMessageBox, secondsArg(a, 1, 10));
  if (!b) b = visibleMessageBox();
  if (!b) return fail("no message box");
  std::string line = narrow(textOf(b));
  HWND text = textOfBox(b);
  line += "|" + (text ? narrow(textOf(text)) : std::string());
  for (int n = 1; n <= 3; ++n)
    for (HWND w : windowsNamed(wide("messageBox#" + std::to_string(n))))
      if (GetAncestor(w, GA_ROOT) == b) line += "|" + narrow(withoutCountdown(textOf(w)));
  print(line);
  return 0;
}

// answer BUTTON-CAPTION [SECONDS]: presses that button of the visible message box.
int answer(const Args& a) {
  const std::wstring wanted = wide(a.at(1));
  HWND b = waitFor(visibleMessageBox, secondsArg(a, 2, 10));
  if (!b) return fail("no message box to answer");
  for (int n = 1; n <= 3; ++n)
    for (HWND w : windowsNamed(wide("messageBox#" + std::to_string(n))))
      if (GetAncestor(w, GA_ROOT) == b && withoutCountdown(textOf(w)) == wanted) {
        PostMessageW(w, BM_CLICK, 0, 0);
        return 0;
      }
  return fail("the message box has no button " + a.at(1));
}

// glyphs FACE TEXT: every character of TEXT has a glyph in the font the face resolves to.
int glyphs(const Args& a) {
  const std::wstring text = wide(a.at(2));
  starsail::win32::Font font(
      CreateFontW(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, wide(a.at(1)).c_str()));
  starsail::win32::MemoryDc dc(CreateCompatibleDC(nullptr));
  std::vector<WORD> indices(text.size());
  wchar_t face[LF_FACESIZE] = {};
  DWORD done;
  {
    starsail::win32::Selection selected(dc.get(), font.get());
    done = GetGlyphIndicesW(dc.get(), text.c_str(), int(text.size()), indices.data(), GGI_MARK_NONEXISTING_GLYPHS);
    GetTextFaceW(dc.get(), LF_FACESIZE, face);
  }
  if (done == GDI_ERROR) return fail("glyph lookup failed");
  int missing = 0;
  for (WORD index : indices) missing += index == 0xFFFF ? 1 : 0;
  print("face=" + narrow(face) + " missing=" + std::to_string(missing));
  return missing == 0 ? 0 : 1;
}

// screenshot FILE.bmp: the whole screen as a 24-bit bitmap file.
int screenshot(const Args& a) {
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  BITMAPINFOHEADER info{sizeof info, w, h, 1, 24, BI_RGB};
  const DWORD stride = DWORD((w * 3 + 3) & ~3);
  std::vector<char> pixels(size_t(stride) * size_t(h));
  {
    starsail::win32::WindowDc screen(nullptr);
    starsail::win32::MemoryDc memory(CreateCompatibleDC(screen.get()));
    starsail::win32::Bitmap bitmap(CreateCompatibleBitmap(screen.get(), w, h));
    {
      starsail::win32::Selection selected(memory.get(), bitmap.get());
      BitBlt(memory.get(), 0, 0, w, h, screen.get(), 0, 0, SRCCOPY);
    }
    // GetDIBits wants the bitmap out of every device context.
    GetDIBits(memory.get(), bitmap.get(), 0, UINT(h), pixels.data(), reinterpret_cast<BITMAPINFO*>(&info),
              DIB_RGB_COLORS);
  }
  BITMAPFILEHEADER file{0x4D42, DWORD(sizeof(BITMAPFILEHEADER) + sizeof info + pixels.size()), 0, 0,
                        DWORD(sizeof(BITMAPFILEHEADER) + sizeof info)};
  FILE* out = _wfopen(wide(a.at(1)).c_str(), L"wb");
  if (!out) return fail("cannot write " + a.at(1));
  fwrite(&file, sizeof file, 1, out);
  fwrite(&info, sizeof info, 1, out);
  fwrite(pixels.data(), 1, pixels.size(), out);
  fclose(out);
  return 0;
}

// tint NAME: the hue the control shows on the screen (green, red, blue or grey).
int tint(const Args& a) {
  HWND w = waitFor([&] { return firstNamed(a.at(1)); }, secondsArg(a, 2, 10));
  if (!w) return fail("no control named " + a.at(1));
  print(tintOf(w));
  return 0;
}

// The program's visible windows (top-level windows that carry a layout name).
BOOL CALLBACK collectNamedVisible(HWND w, LPARAM found) {
  if (IsWindowVisible(w) && !layoutNameOf(w).empty()) reinterpret_cast<std::vector<HWND>*>(found)->push_back(w);
  return TRUE;
}

std::vector<HWND> programWindows() {
  std::vector<HWND> tops;
  EnumWindows(collectNamedVisible, reinterpret_cast<LPARAM>(&tops));
  return tops;
}

// Every visible child of the program's windows, with its layout name.
std::vector<HWND> visibleControls() {
  std::vector<HWND> all;
  for (HWND top : programWindows()) EnumChildWindows(top, collectNamedVisible, reinterpret_cast<LPARAM>(&all));
  return all;
}

// The rectangle a label's text is drawn in, on the screen, as the renderer keeps it on the label.
bool drawnTextRect(HWND label, RECT& r) {
  HANDLE topLeft = GetPropW(label, L"StarSailTextLT");
  HANDLE bottomRight = GetPropW(label, L"StarSailTextRB");
  if (!topLeft && !bottomRight) return false;
  const auto tl = DWORD(reinterpret_cast<ULONG_PTR>(topLeft)), br = DWORD(reinterpret_cast<ULONG_PTR>(bottomRight));
  r = {short(LOWORD(tl)), short(HIWORD(tl)), short(LOWORD(br)), short(HIWORD(br))};
  MapWindowPoints(label, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return true;
}

// labels: no two visible labels' drawn texts overlap, and each text lies inside its own label.
int labels(const Args&) {
  struct Shown { HWND window; std::string name; RECT text; };
  std::vector<Shown> shown;
  int problems = 0;
  for (HWND w : visibleControls()) {
    RECT text;
    if (classOf(w) != L"Static" || !drawnTextRect(w, text) || IsRectEmpty(&text)) continue;
    RECT own;
    GetWindowRect(w, &own);
    RECT inside;
    IntersectRect(&inside, &own, &text);
    const std::string name = narrow(layoutNameOf(w));
    if (!EqualRect(&inside, &text)) {
      print("cut: " + name + " '" + narrow(textOf(w)) + "' draws outside its label");
      ++problems;
    }
    for (const Shown& other : shown) {
      RECT both;
      if (IntersectRect(&both, &other.text, &text)) {
        print("overlap: " + other.name + " '" + narrow(textOf(other.window)) + "' and " + name + " '" + narrow(textOf(w)) + "'");
        ++problems;
      }
    }
    shown.push_back({w, name, text});
  }
  print(std::to_string(shown.size()) + " labels, " + std::to_string(problems) + " problems");
  return problems == 0 ? 0 : 1;
}

// glyphs-shown: every character of every visible control's text has a glyph in the face the
// program draws with (kept on its windows as an atom).
int glyphsShown(const Args&) {
  std::wstring face;
  for (HWND top : programWindows()) {
    auto atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(GetPropW(top, L"StarSailFace")));
    wchar_t name[LF_FACESIZE] = {};
    if (atom && GlobalGetAtomNameW(atom, name, LF_FACESIZE)) face = name;
  }
  if (face.empty()) return fail("the program's windows name no face");
  std::wstring all;
  int controls = 0;
  for (HWND w : visibleControls()) {
    std::wstring text = textOf(w);
    // Line breaks are layout, not glyphs.
    std::erase_if(text, [](wchar_t c) { return c < L' '; });
    if (text.empty()) continue;
    all += text;
    ++controls;
  }
  for (HWND top : programWindows()) all += textOf(top);
  return glyphs({"glyphs", narrow(face), narrow(all)}) == 0 && controls > 0 ? 0 : 1;
}

BOOL CALLBACK findMenu(HWND w, LPARAM out) {
  if (IsWindowVisible(w) && classOf(w) == L"#32768") *reinterpret_cast<HWND*>(out) = w;
  return TRUE;
}

HWND shownMenu() {
  HWND found = nullptr;
  EnumWindows(findMenu, reinterpret_cast<LPARAM>(&found));
  return found;
}

// menu-keys KEY...: keys (down, up, enter, escape) into the pop-up menu being shown.
int menuKeys(const Args& a) {
  HWND menu = waitFor(shownMenu, 10);
  if (!menu) return fail("no pop-up menu shown");
  static const std::map<std::string, WPARAM> keys{{"down", VK_DOWN}, {"up", VK_UP}, {"enter", VK_RETURN}, {"escape", VK_ESCAPE}};
  for (size_t i = 1; i < a.size(); ++i) {
    auto key = keys.find(a[i]);
    if (key == keys.end()) return fail("unknown key " + a[i]);
    PostMessageW(menu, WM_KEYDOWN, key->second, 1);
    PostMessageW(menu, WM_KEYUP, key->second, 0xC0000001);
    Sleep(100);  // each key taken before the next, as typed
  }
  return 0;
}

// key NAME KEY: a key pressed while a control has the focus (tab, enter, escape, space).
int key(const Args& a) {
  HWND w = firstNamed(a.at(1));
  if (!w) return fail("no control named " + a.at(1));
  static const std::map<std::string, WPARAM> keys{{"tab", VK_TAB}, {"enter", VK_RETURN}, {"escape", VK_ESCAPE}, {"space", VK_SPACE}};
  auto k = keys.find(a.at(2));
  if (k == keys.end()) return fail("unknown key " + a.at(2));
  PostMessageW(w, WM_KEYDOWN, k->second, 1);
  PostMessageW(w, WM_KEYUP, k->second, 0xC0000001);
  return 0;
}

// hover NAME: the mouse pointer over the middle of a control ("-" moves it to the screen's corner).
int hover(const Args& a) {
  if (a.at(1) == "-") return SetCursorPos(0, 0) ? 0 : fail("cannot move the pointer");
  HWND w = firstNamed(a.at(1));
  if (!w) return fail("no control named " + a.at(1));
  RECT r;
  GetWindowRect(w, &r);
  return SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2) ? 0 : fail("cannot move the pointer");
}

// focus: the layout name of the control that has the keyboard focus in the program.
int focus(const Args&) {
  for (HWND top : programWindows()) {
    GUITHREADINFO info{sizeof info};
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &info) || !info.hwndFocus) continue;
    print(narrow(layoutNameOf(info.hwndFocus)) + "|" + narrow(textOf(info.hwndFocus)));
    return 0;
  }
  return fail("no control has the focus");
}

// wait-gone CAPTION [SECONDS]: until no visible top-level window has that caption.
int waitGone(const Args& a) {
  const std::wstring caption = wide(a.at(1));
  const ULONGLONG deadline = GetTickCount64() + ULONGLONG(secondsArg(a, 2, 30) * 1000);
  while (!topWindowsWithCaption(caption).empty()) {
    if (GetTickCount64() >= deadline) return fail("window still there: " + a.at(1));
    Sleep(100);
  }
  return 0;
}

}  // namespace

int run(const Args& args) {
  static const std::map<std::string, std::pair<size_t, std::function<int(const Args&)>>> commands{
      {"wait-window", {2, waitWindow}}, {"caption", {2, caption}}, {"wait-caption", {3, waitCaption}},
      {"flags", {2, flags}},            {"click", {2, click}},     {"box", {1, box}},
      {"answer", {2, answer}},          {"glyphs", {3, glyphs}},   {"screenshot", {2, screenshot}},
      {"wait-gone", {2, waitGone}},     {"wait-flags", {3, waitFlags}}, {"tray", {2, trayCallback}},
      {"taskbar-created", {1, taskbarCreated}}, {"menu-choose", {2, chooseMenuItem}}, {"tint", {2, tint}},
      {"labels", {1, labels}},          {"glyphs-shown", {1, glyphsShown}}, {"menu-keys", {2, menuKeys}},
      {"key", {3, key}},                {"focus", {1, focus}},     {"hover", {2, hover}},
      {"rows", {2, listRows}},          {"current-row", {2, currentRow}}, {"headers", {2, headers}}, {"click-row", {3, clickRow}},
      {"set-text", {3, setText}},       {"choose", {3, chooseItem}}, {"dialog-type", {4, dialogType}},
      {"dialog-press", {3, dialogPress}},
  };
  if (args.empty())
    return fail("usage: driver COMMAND ARGS (wait-window, caption, wait-caption, flags, wait-flags, click, box, answer, "
                "glyphs, screenshot, wait-gone, tray, taskbar-created, menu-choose, tint, labels, glyphs-shown, "
                "menu-keys, key, focus, hover, rows, current-row, headers, click-row, set-text, choose, dialog-type, dialog-press)");
  auto it = commands.find(args[0]);
  if (it == commands.end()) return fail("unknown command " + args[0]);
  if (args.size() < it->second.first) return fail("too few arguments for " + args[0]);
  return it->second.second(args);
}

}  // namespace driver
