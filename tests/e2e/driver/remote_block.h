// A block of memory in the process that owns a window: the list view messages take pointers,
// and a pointer of the driver means nothing in the program's address space.
#pragma once
#include <windows.h>

#include <cstddef>

#include "platform/win32/handle.h"

namespace driver {

class RemoteBlock {
 public:
  RemoteBlock(HWND window, std::size_t size);
  ~RemoteBlock();
  RemoteBlock(const RemoteBlock&) = delete;
  RemoteBlock& operator=(const RemoteBlock&) = delete;

  explicit operator bool() const { return address_ != nullptr; }
  // The block's address in the other process, `offset` bytes in.
  LPARAM at(std::size_t offset = 0) const { return reinterpret_cast<LPARAM>(static_cast<char*>(address_) + offset); }
  bool write(const void* data, std::size_t size, std::size_t offset = 0);
  bool read(void* data, std::size_t size, std::size_t offset = 0) const;

 private:
  starsail::win32::UniqueHandle process_;
  void* address_ = nullptr;
};

}  // namespace driver
