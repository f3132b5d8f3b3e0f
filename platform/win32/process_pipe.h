// The pipe that carries a console child's output: a write end the child inherits and a read
// end read with overlapped I/O, so the reader can wait on it together with other handles and
// can stop reading without help from whoever holds the write end.
#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/win32/handle.h"

namespace starsail::win32 {

struct OutputPipe {
  UniqueHandle read;   // overlapped, not inheritable
  UniqueHandle write;  // inheritable
};

// A fresh pipe of its own (a named pipe with a unique name; anonymous pipes cannot be read
// with overlapped I/O). nullopt when it cannot be made.
std::optional<OutputPipe> createOutputPipe();

// One read at a time in flight on the read end. Not movable: the system writes into its
// buffer and OVERLAPPED while a read is pending. Use on one thread only.
class PipeReader {
 public:
  explicit PipeReader(HANDLE readEnd);
  ~PipeReader();  // cancels a pending read and waits until the system has let go of it
  PipeReader(const PipeReader&) = delete;
  PipeReader& operator=(const PipeReader&) = delete;

  // Puts a read in flight. False when the pipe is finished (every write end closed) or broken.
  bool begin();
  // Signalled when the read in flight has finished.
  HANDLE event() const { return event_.get(); }
  // After event(): appends what the read brought. False when the pipe is finished.
  bool finish(std::string& out);
  // Whether the pipe holds bytes that no read has taken yet.
  bool hasUnreadBytes() const;
  // Cancels the read in flight, appending anything it had already brought.
  void cancel(std::string& out);

 private:
  HANDLE pipe_;
  UniqueHandle event_;
  OVERLAPPED overlapped_{};
  std::vector<char> buffer_;
  bool pending_ = false;
};

}  // namespace starsail::win32
