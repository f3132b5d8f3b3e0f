/*
 * Opens the process that owns the window and allocates readable, writable memory in it for the
 * object's lifetime. If either step fails, address_ stays null, which the bool conversion reports;
 * callers test that before they write or read.
 */
#include "remote_block.h"

namespace driver {

RemoteBlock::RemoteBlock(HWND window, std::size_t size) {
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  process_.reset(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId));
  if (process_) address_ = VirtualAllocEx(process_.get(), nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

RemoteBlock::~RemoteBlock() {
  // The process handle is still open here, as members are destroyed after this body. MEM_RELEASE
  // requires size 0.
  if (address_) VirtualFreeEx(process_.get(), address_, 0, MEM_RELEASE);
}

bool RemoteBlock::write(const void* data, std::size_t size, std::size_t offset) {
  SIZE_T done = 0;
  // A partial transfer counts as failure. Keeping offset plus size inside the block is up to the
  // caller.
  return WriteProcessMemory(process_.get(), static_cast<char*>(address_) + offset, data, size, &done) && done == size;
}

bool RemoteBlock::read(void* data, std::size_t size, std::size_t offset) const {
  SIZE_T done = 0;
  return ReadProcessMemory(process_.get(), static_cast<char*>(address_) + offset, data, size, &done) && done == size;
}

}  // namespace driver
