// Owning wrappers for every Win32 handle and GDI object the program and its tools hold: each
// is released exactly once, by the routine that matches how it was obtained.
#pragma once
#include <windows.h>
#include <unknwn.h>

#include <memory>
#include <utility>

namespace starsail::win32 {

// Owns one value of type T and releases it with Release. Both the null value and
// INVALID_HANDLE_VALUE (what CreateFile and FindFirstVolume return on failure) mean "none".
template <typename T, auto Release>
class Owned {
 public:
  Owned() = default;
  explicit Owned(T value) : value_(normalised(value)) {}
  Owned(Owned&& other) noexcept : value_(std::exchange(other.value_, T{})) {}
  Owned& operator=(Owned&& other) noexcept {
    if (this != &other) reset(std::exchange(other.value_, T{}));
    return *this;
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  ~Owned() { reset(); }

  T get() const { return value_; }
  T release() { return std::exchange(value_, T{}); }
  void reset(T value = T{}) {
    if (value_) Release(value_);
    value_ = normalised(value);
  }
  explicit operator bool() const { return value_ != T{}; }

 private:
  static T normalised(T value) {
    return reinterpret_cast<HANDLE>(value) == INVALID_HANDLE_VALUE ? T{} : value;
  }
  T value_{};
};

// Kernel objects: files, events, processes, threads, pipes, tokens.
using UniqueHandle = Owned<HANDLE, CloseHandle>;
// A volume search from FindFirstVolumeW.
using VolumeSearch = Owned<HANDLE, FindVolumeClose>;
// A file search from FindFirstFileW.
using FileSearch = Owned<HANDLE, FindClose>;
// GDI objects the program creates (fonts, brushes, bitmaps, pens).
template <typename Gdi>
using GdiObject = Owned<Gdi, DeleteObject>;
using Font = GdiObject<HFONT>;
using Brush = GdiObject<HBRUSH>;
using Bitmap = GdiObject<HBITMAP>;
// A memory device context from CreateCompatibleDC.
using MemoryDc = Owned<HDC, DeleteDC>;
using Icon = Owned<HICON, DestroyIcon>;
using Menu = Owned<HMENU, DestroyMenu>;
// A window the code that made it also destroys (helper and message-only windows).
using Window = Owned<HWND, DestroyWindow>;

// A COM interface pointer the caller holds a reference on, released once.
struct ComRelease {
  void operator()(IUnknown* object) const { object->Release(); }
};
template <typename Interface>
using ComPtr = std::unique_ptr<Interface, ComRelease>;

// A window's device context from GetDC (null window: the screen), given back with ReleaseDC.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  ~WindowDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// The device context of one WM_PAINT, from BeginPaint to EndPaint.
class PaintDc {
 public:
  explicit PaintDc(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
  PaintDc(const PaintDc&) = delete;
  PaintDc& operator=(const PaintDc&) = delete;
  ~PaintDc() { EndPaint(window_, &paint_); }
  HDC get() const { return dc_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_;
};

// Selects an object into a device context and puts the one it replaced back: a DC must hold
// its original objects again before it is released or deleted.
class Selection {
 public:
  Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;
  ~Selection() {
    if (previous_ && previous_ != HGDI_ERROR) SelectObject(dc_, previous_);
  }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace starsail::win32
