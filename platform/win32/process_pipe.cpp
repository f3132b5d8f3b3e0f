/*
 * Creates a pipe with an overlapped read end and reads from it one block at a time. begin() puts a
 * read in flight, the event signals its completion, and finish() collects the bytes before the
 * next begin(). While pending_ is true the system may write to buffer_ and overlapped_, so
 * cancel(), which the destructor also calls, waits for the read to end.
 */
#include "platform/win32/process_pipe.h"

#include <atomic>

namespace starsail::win32 {
namespace {

constexpr DWORD pipeBuffer = 64 * 1024;

// The process id keeps two running copies apart and the atomic counter keeps pipes within one
// process apart: process 1234 makes names ending in 1234.0, then 1234.1.
std::wstring uniquePipeName() {
  static std::atomic<unsigned> serial{0};
  return L"\\\\.\\pipe\\StarSail.ConsoleRunner." + std::to_wstring(GetCurrentProcessId()) + L"." +
         std::to_wstring(serial++);
}

}  // namespace

std::optional<OutputPipe> createOutputPipe() {
  const std::wstring name = uniquePipeName();
  // FILE_FLAG_FIRST_PIPE_INSTANCE makes creation fail if the name is already taken.
  UniqueHandle read(CreateNamedPipeW(name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                     PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1, 0, pipeBuffer, 0, nullptr));
  if (!read) return std::nullopt;
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  UniqueHandle write(CreateFileW(name.c_str(), GENERIC_WRITE, 0, &inheritable, OPEN_EXISTING, 0, nullptr));
  if (!write) return std::nullopt;
  return OutputPipe{std::move(read), std::move(write)};
}

PipeReader::PipeReader(HANDLE readEnd)
    : pipe_(readEnd), event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)), buffer_(pipeBuffer) {}

PipeReader::~PipeReader() {
  std::string discarded;
  cancel(discarded);
}

bool PipeReader::begin() {
  if (!event_) return false;
  overlapped_ = OVERLAPPED{};
  overlapped_.hEvent = event_.get();
  // Finished synchronously or not, completion is reported through the event either way.
  if (!ReadFile(pipe_, buffer_.data(), DWORD(buffer_.size()), nullptr, &overlapped_) &&
      GetLastError() != ERROR_IO_PENDING)
    return false;
  pending_ = true;
  return true;
}

bool PipeReader::finish(std::string& out) {
  if (!pending_) return false;
  pending_ = false;
  DWORD got = 0;
  // FALSE means no waiting, so the event must have been signalled before this call.
  const bool ok = GetOverlappedResult(pipe_, &overlapped_, &got, FALSE);
  out.append(buffer_.data(), got);
  return ok;
}

bool PipeReader::hasUnreadBytes() const {
  DWORD available = 0;
  return PeekNamedPipe(pipe_, nullptr, 0, nullptr, &available, nullptr) && available > 0;
}

void PipeReader::cancel(std::string& out) {
  if (!pending_) return;
  // CancelIo reaches only reads issued by the calling thread, hence the one-thread rule.
  CancelIo(pipe_);
  pending_ = false;
  DWORD got = 0;
  GetOverlappedResult(pipe_, &overlapped_, &got, TRUE);  // a read that won the race keeps its bytes
  out.append(buffer_.data(), got);
}

}  // namespace starsail::win32
