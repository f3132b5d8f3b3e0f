/*
 * Runs an HTTP server on the loopback address that misbehaves as its Faults ask. The accept thread
 * gives each connection a thread running serve, which reads one request, records it, answers and
 * closes. Before each slice of a body, sendBody passes through waitForTurn and account, so that
 * faults fall at chosen byte counts summed over all connections. The threads share their state
 * under mutex_ and announce changes through changed_. stop wakes and joins the accept thread
 * first, then the workers.
 */
#include "tests/engine/support/fault_server.h"

#include <arpa/inet.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace starsail::engine::testing {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

// send may take only part of the data, so the rest is offered again. MSG_NOSIGNAL turns a closed
// peer into an error return; SIGPIPE would end the whole test process.
bool sendAll(int fd, const void* data, std::size_t size) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool sendText(int fd, const std::string& text) { return sendAll(fd, text.data(), text.size()); }

// Reads up to the blank line that ends a request head.
std::optional<std::string> readRequestHead(int fd) {
  std::string head;
  char buffer[4096];
  // The blank line can be split between two reads, so the whole head is searched each time.
  while (head.find("\r\n\r\n") == std::string::npos) {
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || head.size() > 65536) return std::nullopt;
    head.append(buffer, static_cast<std::size_t>(n));
  }
  return head;
}

// Finds the name in a lower-case copy but cuts the value from the original, whose offsets are the
// same. The name must be given in lower case. A missing header gives an empty string.
std::string headerValue(const std::string& head, std::string_view name) {
  std::string lower = head;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  // The line break in front ties the name to the start of a line: "range" does not match inside
  // "If-Range:".
  const std::string key = "\r\n" + std::string(name) + ":";
  const auto at = lower.find(key);
  if (at == std::string::npos) return {};
  const auto start = head.find_first_not_of(' ', at + key.size());
  return head.substr(start, head.find("\r\n", start) - start);
}

struct ByteRange {
  std::uint64_t first = 0;
  std::optional<std::uint64_t> last;
};

// "bytes=100-199" gives 100 and 199, and "bytes=100-" leaves last empty. A suffix range such as
// "bytes=-500" has its dash at position 6 and counts as no range.
std::optional<ByteRange> parseRange(const std::string& value) {
  if (value.rfind("bytes=", 0) != 0) return std::nullopt;
  const auto dash = value.find('-', 6);
  if (dash == std::string::npos || dash == 6) return std::nullopt;
  ByteRange range{std::stoull(value.substr(6, dash - 6)), std::nullopt};
  if (dash + 1 < value.size()) range.last = std::stoull(value.substr(dash + 1));
  return range;
}

void cutHard(int fd) {
  const linger reset{1, 0};  // close with a reset, as a crashed peer or a broken route would
  ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
}

}  // namespace

// A xorshift generator: equal seeds give equal bytes, and a shorter result is a prefix of a longer
// one. Seed 0 starts at 1, reaches 270369 after one round and gives 0 as the first byte.
std::vector<std::uint8_t> patternBytes(std::size_t size, std::uint32_t seed) {
  std::vector<std::uint8_t> bytes(size);
  std::uint32_t x = seed * 2654435761u + 1;
  for (std::size_t i = 0; i < size; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    bytes[i] = static_cast<std::uint8_t>(x >> 24);
  }
  return bytes;
}

FaultServer::FaultServer(ServedFile file, Faults faults)
    : faults_(std::move(faults)), file_(std::make_shared<const ServedFile>(std::move(file))) {
  nextDrop_ = faults_.dropEvery;
  // Listening starts before the thread and before the constructor returns, so url() already has
  // the real port and early connections queue up.
  listen();
  acceptThread_ = std::thread(&FaultServer::acceptLoop, this);
}

FaultServer::~FaultServer() { stop(); }

void FaultServer::listen() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Address reuse lets the same port be bound again after an outage, while old connections still
  // linger in the kernel.
  const int yes = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port_);
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 64) != 0) {
    throw std::runtime_error(std::string("test server cannot listen: ") + std::strerror(errno));
  }
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  // With port_ at zero the kernel picks a free port. Keeping its number makes the next call bind
  // the same one, so URLs handed out earlier stay valid.
  port_ = ntohs(address.sin_port);
}

void FaultServer::acceptLoop() {
  for (;;) {
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    // Taken only after accept4 returns, so workers and stop() are not blocked while the server
    // waits for a client.
    std::unique_lock lock(mutex_);
    if (stopping_) {
      if (client >= 0) ::close(client);
      return;
    }
    if (outageNow_) {
      if (client >= 0) ::close(client);
      ::close(listener_);
      // The listener is closed, so clients are refused meanwhile. The wait lets go of mutex_,
      // which the cut workers need to finish.
      changed_.wait_for(lock, faults_.outage, [this] { return stopping_; });
      if (stopping_) {
        listener_ = -1;
        return;
      }
      listen();  // the same port again, as a restarted server
      outageNow_ = false;
      continue;
    }
    if (client < 0) continue;
    // Workers that have served their connection have let go of mutex_ for good: join them, so
    // that a long test does not pile up their stacks.
    for (const int number : finishedWorkers_) {
      workers_[number].join();
      workers_.erase(number);
    }
    finishedWorkers_.clear();
    clients_.push_back(client);
    const int number = accepted_++;
    // Started under mutex_: a worker needs that lock to report itself finished, so its map entry
    // exists by then.
    workers_.emplace(number, std::thread(&FaultServer::serve, this, client, number));
  }
}

void FaultServer::stop() {
  {
    std::lock_guard lock(mutex_);
    // A second call returns at once, so a test may stop the server itself before the destructor
    // does.
    if (stopping_) return;
    stopping_ = true;
    if (listener_ >= 0) ::shutdown(listener_, SHUT_RDWR);
    cutAllClients();
    changed_.notify_all();
  }
  // Joined without mutex_, which the threads need to finish. The accept thread goes first because
  // it alone changes workers_.
  acceptThread_.join();
  for (auto& [number, worker] : workers_) worker.join();
  if (listener_ >= 0) ::close(listener_);
  listener_ = -1;
}

void FaultServer::release() {
  std::lock_guard lock(mutex_);
  // Ends a hold and also lifts the speed limit, since waitForTurn checks the same flag.
  released_ = true;
  changed_.notify_all();
}

std::string FaultServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// One entry per request in order of arrival, with -1 for a request without a usable range.
std::vector<std::int64_t> FaultServer::rangeStarts() const {
  std::lock_guard lock(mutex_);
  return rangeStarts_;
}

// Here -1 also stands for an open-ended range.
std::vector<std::int64_t> FaultServer::rangeEnds() const {
  std::lock_guard lock(mutex_);
  return rangeEnds_;
}

std::vector<std::string> FaultServer::acceptEncodings() const {
  std::lock_guard lock(mutex_);
  return acceptEncodings_;
}

const ServedFile& FaultServer::servedNow() const {
  std::lock_guard lock(mutex_);
  return *file_;
}

// The caller holds mutex_. The sockets are shut down, not closed: blocked reads and writes return,
// while each descriptor stays with its worker.
void FaultServer::cutAllClients() {
  for (int client : clients_) ::shutdown(client, SHUT_RDWR);
}

void FaultServer::serve(int client, int worker) {
  bool cut = false;
  std::optional<int> counted;  // the request's number
  const auto head = readRequestHead(client);
  if (head) {
    // In "GET /file.bin HTTP/1.1" the path begins at index 4 and runs to the next space.
    const std::string path = head->substr(4, head->find(' ', 4) - 4);
    const std::string rangeHeader = headerValue(*head, "range");
    const std::optional<ByteRange> requested = parseRange(rangeHeader);
    std::shared_ptr<const ServedFile> file;
    int requestNumber = 0;
    {
      // Counted with its record: a test that sees the count finds the request's range too.
      std::lock_guard lock(mutex_);
      requestNumber = requests_++;
      counted = requestNumber;
      connections_[requestNumber].socket = client;
      // The shared pointer keeps this version alive, so a replacement during the answer cannot mix
      // two files in one body.
      file = file_;
      rangeStarts_.push_back(requested ? static_cast<std::int64_t>(requested->first) : -1);
      rangeEnds_.push_back(requested && requested->last ? static_cast<std::int64_t>(*requested->last) : -1);
      acceptEncodings_.push_back(headerValue(*head, "accept-encoding"));
      changed_.notify_all();
    }
    if (faults_.requestsBeforeAnswers > 0) {
      std::unique_lock lock(mutex_);
      // With a value of 4, the first three requests wait here until the fourth has been counted,
      // which forces them to be open together.
      changed_.wait(lock, [this] { return stopping_ || requests_ >= faults_.requestsBeforeAnswers; });
    }
    if (requested && static_cast<std::int64_t>(requested->first) == faults_.answeredLast) {
      std::unique_lock lock(mutex_);
      // The request's own head is not out yet, so of four requests this one waits for three heads.
      // The target moves if more requests arrive.
      changed_.wait(lock, [this] { return stopping_ || headsSent_ >= requests_ - 1; });
    }
    const std::uint64_t size = file->bytes.size();
    const std::string etag = faults_.etagPerAnswer ? "\"answer" + std::to_string(requestNumber) + "\"" : file->etag;
    const std::string validators = "ETag: " + etag + "\r\nLast-Modified: " + file->lastModified + "\r\n";
    const ByteRange range = requested.value_or(ByteRange{});
    const bool ranged = faults_.ranges && requested.has_value();
    // The order sets the priority: silence, garbage and a fixed status apply to every path, before
    // redirects and ranges are looked at.
    if (faults_.silent) {
      waitForStop();
    } else if (!faults_.garbage.empty()) {
      sendHead(client, requestNumber, faults_.garbage);
    } else if (faults_.status != 0) {
      sendHead(client, requestNumber,
               "HTTP/1.1 " + std::to_string(faults_.status) + " Fault\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    } else if (path == "/redirect") {
      sendHead(client, requestNumber,
               "HTTP/1.1 302 Found\r\nLocation: " + url("/file.bin") + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    } else if (path != "/file.bin") {
      sendHead(client, requestNumber, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    } else if (ranged && range.first >= size) {
      // In a 1000-byte file a start of 1000 lands here. Past this branch the start is below size,
      // so size is at least 1 and size - 1 cannot wrap.
      sendHead(client, requestNumber,
               "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */" + std::to_string(size) +
                   "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    } else if (ranged) {
      // For 1000 bytes, "bytes=900-2000" ends at 999 and sends 100 bytes.
      const std::uint64_t last = std::min(range.last.value_or(size - 1), size - 1);
      const std::uint64_t count = last - range.first + 1;
      const std::string head206 = "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " + std::to_string(range.first) + "-" +
                                  std::to_string(last) + "/" + std::to_string(size) + "\r\nContent-Length: " +
                                  std::to_string(count) + "\r\nAccept-Ranges: bytes\r\n" + validators +
                                  "Connection: close\r\n\r\n";
      cut = !sendHead(client, requestNumber, head206) || !sendBody(client, *file, range.first, count, requestNumber);
    } else {
      const std::string head200 = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(size) + "\r\n" +
                                  (faults_.ranges ? "Accept-Ranges: bytes\r\n" : "") + validators +
                                  "Connection: close\r\n\r\n";
      cut = !sendHead(client, requestNumber, head200) || !sendBody(client, *file, 0, size, requestNumber);
    }
  }
  // Must come before the close, because the count of received bytes is read from the open socket.
  if (counted) settle(*counted, cut);
  std::lock_guard lock(mutex_);
  if (cut) cutHard(client);
  // Removed and closed under one lock, so cutAllClients cannot hit a descriptor number that has
  // since been given to another connection.
  clients_.erase(std::find(clients_.begin(), clients_.end(), client));
  ::close(client);
  finishedWorkers_.push_back(worker);
}

bool FaultServer::sendHead(int client, int requestNumber, const std::string& head) {
  {
    std::lock_guard lock(mutex_);
    // Added before sending; otherwise acknowledged head bytes could be taken for body bytes.
    connections_[requestNumber].headBytes += head.size();
  }
  const bool sent = sendText(client, head);
  std::lock_guard lock(mutex_);
  // Counted even when sending failed, so that a client that left does not keep an answeredLast
  // request waiting.
  ++headsSent_;
  changed_.notify_all();
  return sent;
}

void FaultServer::waitForStop() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return stopping_; });
}

// Fixes how much of the body the client got, after which the socket is no longer needed for that
// figure. A cut connection is measured at once.
void FaultServer::settle(int requestNumber, bool cutByServer) {
  int socket = -1;
  {
    std::lock_guard lock(mutex_);
    socket = connections_[requestNumber].socket;
  }
  if (!cutByServer) {
    // The answer is out: wait for the client to close its end, so that everything it
    // received has been acknowledged (stop() ends the wait).
    ::shutdown(socket, SHUT_WR);
    char scratch[4096];
    while (::recv(socket, scratch, sizeof scratch, 0) > 0) {
    }
  }
  std::lock_guard lock(mutex_);
  Connection& connection = connections_[requestNumber];
  connection.received = bodyReceived(connection);
}

// The caller holds mutex_. With a 200-byte head and a 1000-byte body, 700 acknowledged bytes mean
// 500 of the body; 1201 include the FIN and are capped at 1000.
std::uint64_t FaultServer::bodyReceived(const Connection& connection) const {
  if (connection.received) return *connection.received;
  tcp_info info{};
  socklen_t length = sizeof info;
  if (connection.socket < 0 || ::getsockopt(connection.socket, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) return 0;
  // The acknowledged bytes are the head, then the body (then one for the closing FIN).
  const std::uint64_t acked = info.tcpi_bytes_acked;
  return acked <= connection.headBytes ? 0 : std::min(acked - connection.headBytes, connection.bodyBytes);
}

std::uint64_t FaultServer::bodyBytesReceived() const {
  std::lock_guard lock(mutex_);
  std::uint64_t total = 0;
  for (const auto& [number, connection] : connections_) total += bodyReceived(connection);
  return total;
}

// Returns false if the connection was cut, stalled or stopped, and true if the planned bytes went
// out, which includes a deliberately short body.
bool FaultServer::sendBody(int client, const ServedFile& file, std::uint64_t first, std::uint64_t count,
                           int requestNumber) {
  if (requestNumber == faults_.shortBodyRequest) count /= 2;  // then a clean close: a short body
  const bool crawling = requestNumber == faults_.crawlRequest;
  std::uint64_t sent = 0;
  while (sent < count) {
    std::uint64_t n = std::min<std::uint64_t>(crawling ? 1 : kChunk, count - sent);
    {
      std::unique_lock lock(mutex_);
      // Once account has set held_, every body pauses here before its next slice until release()
      // or stop().
      changed_.wait(lock, [this] { return stopping_ || !held_ || released_; });
      if (requestNumber == faults_.stallRequest && sent >= faults_.stallAfter) {
        changed_.wait(lock, [this] { return stopping_; });  // silent, connection open
        return false;
      }
      if (crawling && sent > 0) changed_.wait_for(lock, std::chrono::seconds(1), [this] { return stopping_; });
      waitForTurn(lock, n);
      if (stopping_) return false;
      // Makes the stall exact: with stallAfter at 100000, slices of 65536 and 34464 bytes go out,
      // then the check above waits.
      if (requestNumber == faults_.stallRequest) n = std::min(n, faults_.stallAfter - sent);
    }
    // May shrink n, so it has to run before the bytes are counted and sent.
    const bool cutAfter = account(n);
    {
      std::lock_guard lock(mutex_);
      connections_[requestNumber].bodyBytes += n;  // counted before it goes, so that it is never acknowledged uncounted
    }
    if (n > 0 && !sendAll(client, file.bytes.data() + first + sent, n)) return false;
    sent += n;
    // Checked after sending, so a dropped connection still gets the slice that leads up to the
    // drop.
    if (cutAfter) return false;
  }
  return true;
}

// Spreads one rate over all connections. Each slice books the link from its turn onward, and the
// next caller queues behind it. At 160000 bytes per second a slice has at most 10000 bytes and
// books 62.5 ms.
void FaultServer::waitForTurn(std::unique_lock<std::mutex>& lock, std::uint64_t& n) {
  if (faults_.bytesPerSecond == 0 || released_) return;
  n = std::min<std::uint64_t>(n, std::max<std::uint64_t>(faults_.bytesPerSecond / 16, 1));
  const auto turn = std::max(linkFreeAt_, std::chrono::steady_clock::now());
  linkFreeAt_ = turn + std::chrono::microseconds(n * 1'000'000 / faults_.bytesPerSecond);
  changed_.wait_until(lock, turn, [this] { return stopping_ || released_; });
}

// Books n bytes against the total of all connections and says whether this connection must be cut.
// It shortens n to end at the nearest pending threshold: with dropEvery at 150000 and 131072
// booked, 65536 becomes 18928, and the next drop is due at 300000.
bool FaultServer::account(std::uint64_t& n) {
  std::lock_guard lock(mutex_);
  const std::uint64_t before = scheduled_;
  // A negative maxDrops sets no limit.
  const bool dropsLeft = faults_.dropEvery > 0 && (faults_.maxDrops < 0 || drops_ < faults_.maxDrops);
  const bool holdDue = faults_.holdAfter > 0 && !held_;
  const bool replaceDue = faults_.replaceAfter > 0 && !replaced_ && faults_.replacement;
  const bool outageDue = faults_.outageAfter > 0 && !outageDone_;
  auto limitTo = [&](bool active, std::uint64_t threshold) {
    // A threshold already reached is skipped, which also keeps the subtraction from wrapping.
    if (active && threshold > before) n = std::min(n, threshold - before);
  };
  limitTo(dropsLeft, nextDrop_);
  limitTo(holdDue, faults_.holdAfter);
  limitTo(replaceDue, faults_.replaceAfter);
  limitTo(outageDue, faults_.outageAfter);
  const std::uint64_t after = before + n;
  scheduled_ = after;

  bool cut = false;
  if (dropsLeft && after >= nextDrop_) {
    ++drops_;
    nextDrop_ += faults_.dropEvery;
    cut = true;
  }
  if (holdDue && after >= faults_.holdAfter) held_ = true;
  if (replaceDue && after >= faults_.replaceAfter) {
    replaced_ = true;
    // Later requests see the new file, while answers under way keep their old one and are cut.
    file_ = faults_.replacement;
    cutAllClients();
    cut = true;
  }
  if (outageDue && after >= faults_.outageAfter) {
    outageDone_ = true;
    // Set while mutex_ is held, so the accept thread, woken by the shutdown, finds the flag once
    // it gets the lock.
    outageNow_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    cutAllClients();
    cut = true;
  }
  return cut;
}

}  // namespace starsail::engine::testing
