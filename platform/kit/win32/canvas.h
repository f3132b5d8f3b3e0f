// Drawing helpers shared by every skinned control: a flicker-free paint, flat rounded shapes
// with smooth edges, the caption glyphs and text.
#pragma once
#include <windows.h>

#include <string>

namespace starsail::kit::win32r {

// One WM_PAINT drawn off-screen and copied to the window at the end.
class BufferedPaint {
 public:
  explicit BufferedPaint(HWND window);
  BufferedPaint(const BufferedPaint&) = delete;
  BufferedPaint& operator=(const BufferedPaint&) = delete;
  ~BufferedPaint();
  HDC dc() const { return memory_; }
  const RECT& client() const { return client_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC screen_ = nullptr;
  HDC memory_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  RECT client_{};
};

inline constexpr COLORREF noColour = CLR_INVALID;

COLORREF mix(COLORREF from, COLORREF to, double amount);
void fillSolid(HDC dc, const RECT& area, COLORREF colour);
// A rectangle with rounded corners (radius in device pixels), an optional one-pixel border.
void fillRounded(HDC dc, const RECT& area, int radius, COLORREF fill, COLORREF border = noColour);
// A circle inside the area: a filled disc, or a ring of the given width when fill is noColour.
void drawCircle(HDC dc, const RECT& area, COLORREF fill, COLORREF ring, float ringWidth);

enum class Glyph { menu, minimise, close, chevronDown, tick, picture };
// A line glyph centred in the area, its size a fraction of the area's height.
void drawGlyph(HDC dc, const RECT& area, Glyph glyph, COLORREF colour, float strokeWidth);

// The stand-in for a picture that is missing or cannot be read: a quiet frame with a small
// landscape in it, so the place reads as "a picture belongs here", not as a hole.
void drawPicturePlaceholder(HDC dc, const RECT& area, int radius);

// Text in a font and colour, transparent over what is already drawn.
void drawText(HDC dc, const std::wstring& text, RECT area, HFONT font, COLORREF colour, UINT format);
// The rectangle the text takes when drawn with that format in the area (DT_CALCRECT).
RECT measureText(HDC dc, const std::wstring& text, RECT area, HFONT font, UINT format);

std::wstring windowText(HWND window);

}  // namespace starsail::kit::win32r
