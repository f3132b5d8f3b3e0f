/*
 * Serves one file from memory over HTTP, with one thread accepting connections and a further
 * thread for each connection. A connection's thread reads the request head, chooses a 404, 416,
 * 206 or 200 reply and streams the body in pieces. Before each piece it takes the mutex to apply
 * the hold and the pacing, which count bytes over all connections together, and it sends with the
 * mutex free. release() lifts both for good, and the destructor wakes the waiting threads and
 * joins them.
 */
#include "tests/win/engine/loopback_server.h"

#include "tests/win/engine/loopback_listener.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <optional>

namespace starsail::wintest {
namespace {

// send may take fewer bytes than offered, so this loops until all are gone; false means the
// connection failed. The 1 MiB cap keeps the size within an int.
bool sendAll(SOCKET s, const char* data, std::size_t size) {
  while (size > 0) {
    const int n = ::send(s, data, static_cast<int>(std::min<std::size_t>(size, 1 << 20)), 0);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

struct Range {
  std::uint64_t first = 0;
  // Empty for an open range such as "bytes=100-", which runs to the end of the file.
  std::optional<std::uint64_t> last;
};

std::optional<Range> rangeOf(const std::string& head) {
  // Header names ignore case, so the search runs on a lower-cased copy. It has the same length, so
  // positions found in it also hold in the original.
  std::string lower = head;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  const auto at = lower.find("\r\nrange: bytes=");
  if (at == std::string::npos) return std::nullopt;
  // 15 is the length of the text searched for, its line break included.
  const auto start = at + 15;
  const auto dash = head.find('-', start);
  const auto end = head.find("\r\n", start);
  Range range;
  range.first = std::stoull(head.substr(start, dash - start));
  if (dash + 1 < end) range.last = std::stoull(head.substr(dash + 1, end - dash - 1));
  return range;
}

}  // namespace

LoopbackServer::LoopbackServer(std::vector<std::uint8_t> file, std::uint64_t holdAfter, std::uint64_t bytesPerSecond)
    : file_(std::move(file)), holdAfter_(holdAfter), bytesPerSecond_(bytesPerSecond) {
  const LoopbackListener listener = listenOnLoopback();
  listener_ = listener.socket;
  port_ = listener.port;
  // Started last, because the accept loop reads the listener set above.
  acceptThread_ = std::thread(&LoopbackServer::acceptLoop, this);
}

LoopbackServer::~LoopbackServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    released_.notify_all();
  }
  ::closesocket(listener_);  // ends the accept loop
  acceptThread_.join();
  // With the accept thread joined, no more workers can be added, so the list is walked without the
  // lock.
  for (std::thread& worker : workers_) worker.join();
  WSACleanup();
}

std::string LoopbackServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackServer::release() {
  std::lock_guard lock(mutex_);
  releasedFlag_ = true;
  released_.notify_all();
}

bool LoopbackServer::waitForTurn(std::unique_lock<std::mutex>& lock, std::uint64_t& n) {
  if (bytesPerSecond_ == 0 || releasedFlag_) return !stopping_;
  // A piece is cut to a sixteenth of a second: at 196,608 bytes per second that is 12,288 bytes,
  // or 62,500 microseconds of link time. The minimum of 1 keeps rates below 16 from giving an
  // empty piece, with which sendBody would make no progress.
  n = std::min<std::uint64_t>(n, std::max<std::uint64_t>(bytesPerSecond_ / 16, 1));
  const auto now = std::chrono::steady_clock::now();
  // Each piece books the time after the one before it, whichever connection that came from. Taking
  // the later of the two times means an idle link saves up no credit.
  const auto turn = std::max(linkFreeAt_, now);
  linkFreeAt_ = turn + std::chrono::microseconds(n * 1'000'000 / bytesPerSecond_);
  // The wait gives up the mutex, so other connections can book their turns meanwhile.
  released_.wait_until(lock, turn, [this] { return stopping_ || releasedFlag_; });
  return !stopping_;
}

// Sends in pieces; once holdAfter bytes went out in all, waits for release() first.
bool LoopbackServer::sendBody(SOCKET client, std::uint64_t first, std::uint64_t count) {
  constexpr std::uint64_t pieceSize = 64 * 1024;
  for (std::uint64_t done = 0; done < count;) {
    std::uint64_t n = std::min(pieceSize, count - done);
    {
      std::unique_lock lock(mutex_);
      if (holdAfter_ > 0 && sent_ >= holdAfter_) {
        released_.wait(lock, [this] { return releasedFlag_ || stopping_; });
      }
      if (!waitForTurn(lock, n)) return false;
      // Ends a piece exactly at the hold. With a hold of 100,000 bytes and no pacing, a lone
      // connection sends 65,536, then 34,464, then waits.
      if (holdAfter_ > 0 && sent_ < holdAfter_) n = std::min(n, holdAfter_ - sent_);
      // Counted before sending and under the lock, so parallel connections cannot pass the hold
      // together.
      sent_ += n;
    }
    if (!sendAll(client, reinterpret_cast<const char*>(file_.data() + first + done), n)) return false;
    done += n;
  }
  return true;
}

void LoopbackServer::acceptLoop() {
  for (;;) {
    const SOCKET client = ::accept(listener_, nullptr, nullptr);
    if (client == INVALID_SOCKET) return;
    std::lock_guard lock(mutex_);
    workers_.emplace_back(&LoopbackServer::serve, this, client);
  }
}

void LoopbackServer::serve(SOCKET client) {
  std::string head;
  char buffer[4096];
  while (head.find("\r\n\r\n") == std::string::npos) {
    const int n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    head.append(buffer, static_cast<std::size_t>(n));
  }
  const std::string validators = "ETag: \"w1\"\r\nLast-Modified: Mon, 01 Jan 2024 00:00:00 GMT\r\nConnection: close\r\n";
  const std::uint64_t size = file_.size();
  // The space after the path makes the match exact: "/file.bin2" gets a 404.
  if (head.rfind("GET /file.bin ", 0) != 0) {
    const std::string reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    sendAll(client, reply.data(), reply.size());
  } else if (const auto range = rangeOf(head); range && range->first >= size) {
    // A range beyond the end (the engine's first requests guess at a large file).
    const std::string reply = "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */" + std::to_string(size) +
                              "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    sendAll(client, reply.data(), reply.size());
  } else if (range) {
    ++rangedRequests_;
    // An end past the file is cut back: "bytes=1000-4999" of 1,024 bytes gives 1000-1023, a length
    // of 24.
    const std::uint64_t last = std::min(range->last.value_or(size - 1), size - 1);
    const std::string reply = "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " + std::to_string(range->first) + "-" +
                              std::to_string(last) + "/" + std::to_string(size) + "\r\nContent-Length: " +
                              std::to_string(last - range->first + 1) + "\r\nAccept-Ranges: bytes\r\n" + validators + "\r\n";
    if (sendAll(client, reply.data(), reply.size())) sendBody(client, range->first, last - range->first + 1);
  } else {
    const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(size) +
                              "\r\nAccept-Ranges: bytes\r\n" + validators + "\r\n";
    if (sendAll(client, reply.data(), reply.size())) sendBody(client, 0, size);
  }
  ::shutdown(client, SD_SEND);
  ::closesocket(client);
}

}  // namespace starsail::wintest
