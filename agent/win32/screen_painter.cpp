/*
 * Turns one status into a full picture: title, edition line, a row for each stage, then any
 * failure and restart notes. The picture is drawn into a memory bitmap and copied to the window in
 * one step, or drawn straight to the window when the bitmap or its device context can't be made.
 * The layout is a single column: y moves down by what each part took, so the order of the calls is
 * the order on the screen. Sizes follow from the window's height and margins from its width, and
 * nothing is kept between calls.
 */
#include "agent/win32/screen_painter.h"

#include <string>

#include "platform/win32/handle.h"
#include "platform/win32/wide.h"

namespace starsail::agent {
namespace {

constexpr COLORREF background = RGB(18, 52, 86), text = RGB(240, 244, 248), dim = RGB(140, 160, 180),
                   good = RGB(110, 210, 140), bad = RGB(255, 120, 110), barBack = RGB(40, 80, 120),
                   barFill = RGB(90, 170, 250);

win32::Font uiFont(int pixelHeight, bool bold) {
  // The minus sign makes GDI take the number as the height of the characters; a positive one would
  // mean the whole cell and give smaller letters.
  return win32::Font(CreateFontW(-pixelHeight, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                                 DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                                 DEFAULT_PITCH, L"Microsoft YaHei UI"));
}

void fill(HDC dc, RECT box, COLORREF colour) {
  const win32::Brush brush(CreateSolidBrush(colour));
  FillRect(dc, &box, brush.get());
}

// Writes UTF-8 text in the box (wrapped when `wrap`); the height it took.
int write(HDC dc, const std::string& utf8, RECT box, HFONT font, COLORREF colour, bool wrap = false) {
  const HGDIOBJ before = SelectObject(dc, font);
  SetTextColor(dc, colour);
  std::wstring line = win32::wide(utf8);
  // DT_NOPREFIX shows an "&" in a path or name as it is instead of underlining the next letter.
  // Without wrap, a line too long for the box ends in an ellipsis.
  const UINT format = DT_LEFT | DT_NOPREFIX | (wrap ? DT_WORDBREAK : DT_SINGLELINE | DT_END_ELLIPSIS);
  RECT measured = box;
  // DT_CALCRECT draws nothing and resizes the rectangle to fit the text, so it works on a copy and
  // the box keeps its limits for the real drawing.
  DrawTextW(dc, line.data(), int(line.size()), &measured, format | DT_CALCRECT);
  DrawTextW(dc, line.data(), int(line.size()), &box, format);
  // The font has to leave the device context before its owner deletes it, since GDI objects must
  // not be deleted while selected.
  SelectObject(dc, before);
  return measured.bottom - measured.top;
}

// Pending leaves the switch for the shared return, which also gives any value outside the listed
// marks a circle.
const char* markText(StageMark mark) {
  switch (mark) {
    case StageMark::done:
      return "√";
    case StageMark::running:
      return "→";
    case StageMark::failed:
      return "×";
    case StageMark::pending:
      break;
  }
  return "○";
}

// Follows the same pattern as markText, so a mark and its colour agree; a new mark needs a case in
// both.
COLORREF markColour(StageMark mark) {
  switch (mark) {
    case StageMark::done:
      return good;
    case StageMark::running:
      return text;
    case StageMark::failed:
      return bad;
    case StageMark::pending:
      break;
  }
  return dim;
}

// Expects 0 to 100, as the percent isn't limited here; the label is written outside the box, to
// its right, so the caller has to leave room there.
void paintBar(HDC dc, RECT box, int percent, HFONT font) {
  fill(dc, box, barBack);
  RECT done = box;
  // Multiplying before dividing keeps the whole-number result exact enough: 400 pixels at 45
  // percent give 400 * 45 / 100 = 180, while 45 / 100 first would give 0.
  done.right = box.left + (box.right - box.left) * percent / 100;
  fill(dc, done, barFill);
  RECT label = box;
  label.left = box.right + 16;
  label.right = label.left + 120;
  write(dc, std::to_string(percent) + "%", label, font, text);
}

void paintOn(HDC dc, const RECT& area, const AgentStatus& status) {
  fill(dc, area, background);
  // A new memory device context starts opaque, which would put a coloured box behind each text.
  SetBkMode(dc, TRANSPARENT);
  const int width = area.right - area.left, height = area.bottom - area.top;
  // The unit grows with the screen: 1080 lines give 27, so the title is 54 pixels high and the
  // body 33. Under 520 lines it stays at 12 to remain readable.
  const int unit = height / 40 > 12 ? height / 40 : 12;  // about 19 px on 768 lines
  const win32::Font title = uiFont(unit * 2, true), body = uiFont(unit * 5 / 4, false), small = uiFont(unit, false);
  // An eighth of the width stays free on each side: at 1920 pixels the text runs from 240 to 1680.
  const int left = width / 8, right = width - width / 8;
  int y = height / 10;
  y += write(dc, "星帆一键重装系统", {left, y, right, y + unit * 3}, title.get(), text) + unit;
  const std::string what = status.edition.empty() ? "正在准备重装系统" : "正在安装 " + status.edition;
  y += write(dc, what + "，请不要关闭电源。", {left, y, right, y + unit * 2}, body.get(), dim) + unit * 2;

  // The index serves both as the stage and as the position in marks, so the stage values must run
  // from 0 without gaps.
  for (std::size_t i = 0; i < agentStageCount; ++i) {
    const auto stage = static_cast<AgentStage>(i);
    const StageMark mark = status.marks[i];
    write(dc, markText(mark), {left, y, left + unit * 2, y + unit * 2}, body.get(), markColour(mark));
    write(dc, std::string(stageTitle(stage, status.cleanInstall)), {left + unit * 2, y, right, y + unit * 2},
          body.get(), mark == StageMark::pending ? dim : text);
    y += unit * 2;
    // A negative percent means there is no progress to show; the stage then has its arrow but no
    // bar, and the rows below don't shift.
    if (mark == StageMark::running && status.percent >= 0) {
      paintBar(dc, {left + unit * 2, y + unit / 4, right - unit * 8, y + unit}, status.percent, small.get());
      y += unit * 3 / 2;
    }
  }
  y += unit;
  if (!status.failure.empty()) {
    // The failure text is the part of unknown length, so it wraps, and y advances by its measured
    // height to keep the log line below it.
    y += write(dc, "出现问题：" + status.failure, {left, y, right, y + unit * 6}, body.get(), bad, true) + unit / 2;
    if (!status.logPath.empty())
      y += write(dc, "日志文件：" + status.logPath, {left, y, right, y + unit * 2}, small.get(), text) + unit / 2;
    if (status.staysForHelp)
      y += write(dc, "计算机不会自动重新启动。请保留上面的日志文件，并联系技术支持。", {left, y, right, y + unit * 4},
                 small.get(), text, true);
  }
  if (status.restarting) write(dc, "正在重新启动计算机……", {left, y, right, y + unit * 2}, body.get(), text);
}

}  // namespace

void paintStatus(HDC dc, const RECT& area, const AgentStatus& status) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  const win32::MemoryDc buffer(CreateCompatibleDC(dc));
  // Made from the window's context, not from the buffer: a new memory context holds a one-by-one
  // monochrome bitmap, and a bitmap compatible with it would lose the colours.
  const win32::Bitmap picture(CreateCompatibleBitmap(dc, width, height));
  if (!buffer || !picture) {
    paintOn(dc, area, status);
    return;
  }
  const HGDIOBJ before = SelectObject(buffer.get(), picture.get());
  // The buffer's picture starts at 0,0 wherever the area lies; the copy below adds area.left and
  // area.top again.
  paintOn(buffer.get(), {0, 0, width, height}, status);
  BitBlt(dc, area.left, area.top, width, height, buffer.get(), 0, 0, SRCCOPY);
  // Puts the first bitmap back so that the picture is no longer selected when it is deleted.
  SelectObject(buffer.get(), before);
}

}  // namespace starsail::agent
