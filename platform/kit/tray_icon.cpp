/*
 * Keeps one notification record and sends it to the shell for each add, change and removal, so
 * what one call sets is still there for the next. add comes first: it fills in the window and icon
 * id, and setEventRoutine hooks the window it remembered. Work on the shell and the window goes
 * through onUiThread, which brings the result back to the calling thread. OwnedIcon holds the
 * ownership of created icons; the record has only the handle's value.
 */
#include "platform/kit/tray_icon.h"

#include <type_traits>
#include <utility>

#include "platform/kit/backend.h"
#include "platform/kit/icon_directory.h"
#include "platform/kit/tray_backend.h"

namespace starsail::kit {

namespace {

constexpr std::int32_t iconWithTip = notifyFlagMessage | notifyFlagIcon | notifyFlagTip;

// The record, the icon and the window belong to the user-interface thread.
template <typename Routine>
auto onUiThread(Routine routine) {
  // A void result cannot be stored, so it gets a branch of its own. In the other, result is filled
  // by reference, which relies on runOnUiThread waiting for the routine.
  if constexpr (std::is_void_v<decltype(routine())>) {
    backend::runOnUiThread(routine);
  } else {
    decltype(routine()) result{};
    backend::runOnUiThread([&] { result = routine(); });
    return result;
  }
}

}  // namespace

OwnedIcon::OwnedIcon(const OwnedIcon& other) : icon_(other.icon_ ? tray_backend::copyIcon(other.icon_) : 0) {}

OwnedIcon::~OwnedIcon() {
  if (icon_) tray_backend::destroyIcon(icon_);
}

TrayIcon::TrayIcon() : taskbarCreatedMessage_(tray_backend::registerTaskbarCreatedMessage()) {}

TrayIcon::TrayIcon(const TrayIcon& other)
    : taskbarCreatedMessage_(other.taskbarCreatedMessage_),
      notifyData_(other.notifyData_),
      previousWindowProc_(other.previousWindowProc_),
      ownerWindow_(other.ownerWindow_),
      icon_(other.icon_),
      shown_(other.shown_) {
  // The copied record still names the original's icon, which goes when the original does, so it is
  // pointed at this object's copy. With no icon of its own, the record keeps the window's small
  // icon.
  if (icon_) notifyData_.icon = handleField(icon_.get());
}

TrayIcon& TrayIcon::operator=(const TrayIcon& other) {
  // The swaps leave the old icon in copy, which destroys it on return; assigning an object to
  // itself works too.
  TrayIcon copy(other);
  std::swap(taskbarCreatedMessage_, copy.taskbarCreatedMessage_);
  std::swap(notifyData_, copy.notifyData_);
  std::swap(previousWindowProc_, copy.previousWindowProc_);
  std::swap(ownerWindow_, copy.ownerWindow_);
  std::swap(icon_, copy.icon_);
  std::swap(shown_, copy.shown_);
  return *this;
}

void TrayIcon::release() {
  notifyData_ = NotifyRecord{};
  icon_ = OwnedIcon();
  previousWindowProc_ = 0;
  ownerWindow_ = 0;
  shown_ = false;
}

bool TrayIcon::add(NativeHandle owner, std::string_view iconBytes, std::string_view tooltip) {
  return onUiThread([&] {
    if (!tray_backend::isWindow(owner)) return false;
    ownerWindow_ = owner;
    icon_ = iconFromBytes(iconBytes, 0);
    // The window's small icon goes into the record only. icon_ stays empty then, so this object
    // never destroys an icon it does not own.
    const NativeHandle icon = icon_ ? icon_.get() : tray_backend::smallIconOf(owner);
    notifyData_.size = notifyRecordSize;
    notifyData_.window = handleField(owner);
    notifyData_.iconId = 1;
    notifyData_.flags = iconWithTip;
    notifyData_.callbackMessage = std::int32_t(tray::callbackMessage);
    notifyData_.icon = handleField(icon);
    setRecordText(notifyData_.tip, tooltip);
    shown_ = tray_backend::notifyShell(tray_backend::ShellOperation::add, notifyData_);
    return shown_;
  });
}

bool TrayIcon::remove() {
  return onUiThread([&] {
    // Must run before ownerWindow_ is cleared. The record keeps its own window and icon id, by
    // which the shell finds the icon to delete.
    if (previousWindowProc_ != 0) tray_backend::removeHook(ownerWindow_, previousWindowProc_);
    ownerWindow_ = 0;
    previousWindowProc_ = 0;
    shown_ = false;
    return tray_backend::notifyShell(tray_backend::ShellOperation::remove, notifyData_);
  });
}

bool TrayIcon::modify(std::int32_t flags) {
  // The flags tell the shell which fields to take, so balloon text left in the record is not shown
  // again by a later tooltip or icon change.
  notifyData_.flags = flags;
  return tray_backend::notifyShell(tray_backend::ShellOperation::modify, notifyData_);
}

bool TrayIcon::setTooltip(std::string_view text) {
  return onUiThread([&] {
    setRecordText(notifyData_.tip, text);
    return modify(iconWithTip);
  });
}

bool TrayIcon::showBalloon(std::string_view title, std::string_view text, int iconKind) {
  return onUiThread([&] {
    setRecordText(notifyData_.infoTitle, title);
    setRecordText(notifyData_.info, text);
    notifyData_.infoFlags = iconKind;
    return modify(notifyFlagInfo);
  });
}

bool TrayIcon::setIcon(std::string_view iconBytes) {
  return onUiThread([&] {
    OwnedIcon icon = iconFromBytes(iconBytes, 0);
    // Tested before icon_ is touched, so unusable bytes leave the present icon and record as they
    // were.
    if (!icon) return false;
    icon_ = std::move(icon);
    notifyData_.icon = handleField(icon_.get());
    return modify(iconWithTip);
  });
}

OwnedIcon TrayIcon::iconFromBytes(std::string_view iconBytes, int image, int* width, int* height) {
  const auto entry = iconDirectoryEntry(iconBytes, image);
  if (width) *width = entry ? entry->width : 0;
  if (height) *height = entry ? entry->height : 0;
  if (!entry) return OwnedIcon();
  return OwnedIcon(tray_backend::createIcon(iconBytes.substr(entry->imageOffset, entry->imageSize)));
}

void TrayIcon::setEventRoutine(TrayEventRoutine routine, bool enabled) {
  onUiThread([&] {
    if (!tray_backend::isWindow(ownerWindow_)) return;
    // Hooked once: hooking again would make the hook its own previous procedure.
    if (previousWindowProc_ == 0) previousWindowProc_ = tray_backend::installHook(ownerWindow_);
    tray_backend::writeHookProperties(
        ownerWindow_, {previousWindowProc_, tray::callbackMessage, taskbarCreatedMessage_, enabled ? routine : nullptr});
  });
}

}  // namespace starsail::kit
