// Owns a Win32 handle and closes it once.
#pragma once
#include <windows.h>

#include <utility>

namespace starsail::tools {

// Close is part of the type, so a search handle and a file handle cannot be assigned to each other
// and each gets its own closing function.
template <BOOL(WINAPI* Close)(HANDLE)>
class OwnedHandle {
 public:
  OwnedHandle() = default;
  explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
  // The source is left with the invalid value, so its destructor closes nothing.
  OwnedHandle(OwnedHandle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  OwnedHandle& operator=(OwnedHandle&& other) noexcept {
    // Without this test a self-move would close the handle and lose it.
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
    }
    return *this;
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  ~OwnedHandle() { reset(); }

  HANDLE get() const { return handle_; }
  // Win32 functions report failure as null or as INVALID_HANDLE_VALUE, depending on the function,
  // so both count as empty.
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  void reset() {
    if (valid()) Close(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

using FileHandle = OwnedHandle<CloseHandle>;
using VolumeSearchHandle = OwnedHandle<FindVolumeClose>;

}  // namespace starsail::tools
