// TrayIcon: one icon in the notification area that reports the mouse events on it to an event
// routine. It has no window of its own: it hooks the window that owns the icon, catches the
// icon's callback message there and passes everything else on (platform/kit/tray_hook.h).
// Any thread may call it; the calls that touch the shell or the window run on the
// user-interface thread, which owns the window and runs the hook and the routine.
#pragma once
#include <string_view>
#include <utility>

#include "platform/kit/notify_record.h"
#include "platform/kit/tray_hook.h"

namespace starsail::kit {

// An icon handle the holder destroys; a copy holds a copy of the icon.
class OwnedIcon {
 public:
  OwnedIcon() = default;
  explicit OwnedIcon(NativeHandle icon) : icon_(icon) {}
  OwnedIcon(const OwnedIcon& other);
  OwnedIcon(OwnedIcon&& other) noexcept : icon_(std::exchange(other.icon_, 0)) {}
  OwnedIcon& operator=(OwnedIcon other) noexcept {
    std::swap(icon_, other.icon_);
    return *this;
  }
  ~OwnedIcon();
  NativeHandle get() const { return icon_; }
  explicit operator bool() const { return icon_ != 0; }

 private:
  NativeHandle icon_ = 0;
};

class TrayIcon {
 public:
  // Registers the shell's "TaskbarCreated" message; everything else starts empty.
  TrayIcon();
  // A copy has the record and a copy of the icon the original created; it shares the window.
  TrayIcon(const TrayIcon& other);
  TrayIcon& operator=(const TrayIcon& other);
  // Releases the record and the icon this object created. It neither removes the icon from
  // the notification area nor unhooks the window.
  ~TrayIcon() = default;
  void release();

  // False at once when owner is no window. Otherwise the icon of the file's first image (or,
  // without usable bytes, the owner's small icon) and the tooltip go to the shell; its answer.
  bool add(NativeHandle owner, std::string_view iconBytes, std::string_view tooltip);
  // Unhooks the owner window (its properties stay) and deletes the icon; the shell's answer.
  bool remove();
  bool setTooltip(std::string_view text);
  bool showBalloon(std::string_view title, std::string_view text, int iconKind);
  // False when the bytes give no icon.
  bool setIcon(std::string_view iconBytes);
  // An icon from the image (from 0) of an icon file; width and height of the directory entry.
  static OwnedIcon iconFromBytes(std::string_view iconBytes, int image, int* width = nullptr, int* height = nullptr);
  // Hooks the owner window (nothing when there is none) and writes the hook's properties; the
  // routine is called only when enabled.
  void setEventRoutine(TrayEventRoutine routine, bool enabled);

  unsigned taskbarCreatedMessage() const { return taskbarCreatedMessage_; }
  const NotifyRecord& notifyData() const { return notifyData_; }
  NativeHandle previousWindowProc() const { return previousWindowProc_; }
  NativeHandle ownerWindow() const { return ownerWindow_; }
  // Whether the shell took the icon at the last add and it has not been removed since.
  bool shown() const { return shown_; }

 private:
  bool modify(std::int32_t flags);

  unsigned taskbarCreatedMessage_ = 0;
  NotifyRecord notifyData_{};
  NativeHandle previousWindowProc_ = 0;
  NativeHandle ownerWindow_ = 0;
  OwnedIcon icon_;  // the icon of the record when this object created it
  bool shown_ = false;
};

}  // namespace starsail::kit
