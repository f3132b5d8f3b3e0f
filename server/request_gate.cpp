/*
 * Holds sockets in an epoll set on one thread until their header block is whole, then passes them
 * to a callback. Other threads append to a mutex-guarded list and signal an eventfd; the gate's
 * thread moves those arrivals into its own map, which needs no lock while it runs. Sockets are
 * read without blocking, and what has come in decides whether a connection is handed on, refused,
 * closed or left waiting. Refused connections stay in the map until the peer closes or their
 * linger time ends.
 */
#include "request_gate.h"

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <string>
#include <system_error>

#include "header_block.h"

namespace starsail::server {
namespace {

Descriptor checked(int descriptor, const char* what) {
  if (descriptor < 0) throw std::system_error(errno, std::generic_category(), what);
  return Descriptor(descriptor);
}

bool watch(int poller, int socket) {
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = socket;
  return ::epoll_ctl(poller, EPOLL_CTL_ADD, socket, &event) == 0;
}

const char* reasonOf(int status) {
  switch (status) {
    case 408: return "Request Timeout";
    case 414: return "URI Too Long";
    default: return "Request Header Fields Too Large";
  }
}

std::string refusalText(int status) {
  const std::string body = std::string(reasonOf(status)) + "\n";
  return "HTTP/1.1 " + std::to_string(status) + " " + reasonOf(status) +
         "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace

RequestGate::RequestGate(const ServerLimits& limits, std::function<void(ArrivedRequest)> ready)
    : limits_(limits),
      ready_(std::move(ready)),
      poller_(checked(::epoll_create1(EPOLL_CLOEXEC), "epoll_create1")),
      wakeUp_(checked(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC), "eventfd")) {
  if (!watch(poller_.get(), wakeUp_.get())) throw std::system_error(errno, std::generic_category(), "epoll_ctl");
  thread_ = std::thread([this] { run(); });
}

RequestGate::~RequestGate() { stop(); }

// The flag is set under the lock so that enter either adds its connection before the final clear
// or sees the flag and drops it. The write ends an epoll_wait that may have no timeout, and
// waiting_ is cleared only after the join because the thread owns it until then. A second call
// finds nothing to join, as when the destructor follows an explicit stop. Calling this from ready_
// would make the thread join itself.
void RequestGate::stop() {
  {
    const std::lock_guard lock(arrivalsMutex_);
    stopping_ = true;
  }
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto written = ::write(wakeUp_.get(), &one, sizeof one);
  if (thread_.joinable()) thread_.join();
  waiting_.clear();
  const std::lock_guard lock(arrivalsMutex_);
  arrivals_.clear();
}

void RequestGate::admit(Descriptor socket) {
  ::fcntl(socket.get(), F_SETFL, ::fcntl(socket.get(), F_GETFL) | O_NONBLOCK);
  enter({Connection{std::move(socket)}, Clock::now()});
}

void RequestGate::keepAlive(Connection connection) {
  enter({std::move(connection), Clock::now(), true});
}

void RequestGate::enter(Waiting waiting) {
  {
    const std::lock_guard lock(arrivalsMutex_);
    if (stopping_) return;  // the connection closes here
    arrivals_.push_back(std::move(waiting));
  }
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto written = ::write(wakeUp_.get(), &one, sizeof one);
}

void RequestGate::run() {
  epoll_event events[64];
  while (!stopping_) {
    int timeout = -1;
    if (nextDeadline_ != Clock::time_point::max()) {
      // Rounded up, so that 0.4 ms left sleeps 1 ms instead of spinning on zero timeouts; a
      // deadline already past clamps to 0.
      const auto wait = std::chrono::ceil<std::chrono::milliseconds>(nextDeadline_ - Clock::now()).count();
      timeout = static_cast<int>(std::clamp<decltype(wait)>(wait, 0, INT_MAX));
    }
    const int count = ::epoll_wait(poller_.get(), events, static_cast<int>(std::size(events)), timeout);
    for (int i = 0; i < count; ++i) {
      if (events[i].data.fd == wakeUp_.get()) {
        std::uint64_t ignored;
        // The counter is cleared before the list is taken: an arrival added after the swap then
        // still leaves a signal. The other way round, its signal could be erased and the
        // connection left unnoticed.
        [[maybe_unused]] const auto read = ::read(wakeUp_.get(), &ignored, sizeof ignored);
        takeArrivals();
      } else {
        onReadable(events[i].data.fd);
      }
    }
    const auto now = Clock::now();
    if (now >= nextDeadline_) expire(now);
  }
}

void RequestGate::takeArrivals() {
  std::vector<Waiting> arrivals;
  {
    const std::lock_guard lock(arrivalsMutex_);
    // Swapping keeps the lock short, so threads in enter do not wait for the reads below.
    arrivals.swap(arrivals_);
  }
  for (auto& waiting : arrivals) {
    const int socket = waiting.connection.socket.get();
    if (!watch(poller_.get(), socket)) continue;  // the connection closes here
    const auto [entry, added] = waiting_.emplace(socket, std::move(waiting));
    if (!added) continue;
    noteDeadline(entry->second);
    // The request may be there already, received by the system or, on a kept-alive connection,
    // with the previous one.
    receive(entry);
  }
}

void RequestGate::onReadable(int socket) {
  if (const auto entry = waiting_.find(socket); entry != waiting_.end()) receive(entry);
}

bool RequestGate::receive(std::map<int, Waiting>::iterator entry) {
  Waiting& waiting = entry->second;
  std::string& received = waiting.connection.received;
  char buffer[4096];
  bool open = true;
  for (;;) {
    // Nothing past the header block limit is kept; a lingering connection keeps nothing.
    const std::size_t room = waiting.lingering ? sizeof buffer : limits_.headerBlockBytes - received.size();
    if (room == 0) break;
    const ssize_t count = ::recv(entry->first, buffer, std::min(room, sizeof buffer), 0);
    if (count > 0) {
      if (!waiting.lingering) received.append(buffer, static_cast<std::size_t>(count));
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    open = count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    break;
  }
  // What has arrived is judged before a closed peer is acted on, so a whole block sent just before
  // the close is still handed on.
  const bool stillWaiting = waiting.lingering || advance(entry);
  if (stillWaiting && !open) {
    close(entry);
    return false;
  }
  return stillWaiting;
}

bool RequestGate::advance(std::map<int, Waiting>::iterator entry) {
  Waiting& waiting = entry->second;
  const HeaderBlock block = findHeaderBlock(waiting.connection.received, limits_);
  switch (block.state) {
    case HeaderBlock::State::Incomplete:
      return true;
    case HeaderBlock::State::RequestLineTooLong:
      refuse(waiting, 414);
      return true;
    case HeaderBlock::State::TooLarge:
      refuse(waiting, 431);
      return true;
    case HeaderBlock::State::Complete:
      break;
  }
  ::epoll_ctl(poller_.get(), EPOLL_CTL_DEL, entry->first, nullptr);
  // The socket leaves epoll and the map before the callback, since another thread may own it from
  // then on. Bytes beyond block.length travel along in the connection. After the erase, entry and
  // waiting are dangling, and the false result tells callers not to touch them.
  ArrivedRequest request{std::move(waiting.connection), block.length};
  waiting_.erase(entry);
  ready_(std::move(request));
  return false;
}

void RequestGate::refuse(Waiting& waiting, int status) {
  const int socket = waiting.connection.socket.get();
  // A connection that is refused has sent little or nothing of the answer's size, so its send
  // buffer takes the whole text at once.
  const std::string text = refusalText(status);
  [[maybe_unused]] const auto sent = ::send(socket, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  ::shutdown(socket, SHUT_WR);
  waiting.connection.received = {};
  // Closing a TCP socket with unread input can send a reset that costs the client the answer, so
  // the rest is read and dropped for a while first.
  waiting.lingering = true;
  waiting.lingerEnd = Clock::now() + limits_.lingerTime;
  noteDeadline(waiting);
}

void RequestGate::close(std::map<int, Waiting>::iterator entry) { waiting_.erase(entry); }

void RequestGate::expire(Clock::time_point now) {
  // The old value may be earlier than any real deadline, because connections that leave do not
  // raise it; the loop rebuilds it as the minimum over those that stay.
  nextDeadline_ = Clock::time_point::max();
  for (auto entry = waiting_.begin(); entry != waiting_.end();) {
    // Taken first, since close and receive may erase entry; erasing from a map leaves other
    // iterators valid.
    const auto next = std::next(entry);
    Waiting& waiting = entry->second;
    if (deadlineOf(waiting) > now) {
      noteDeadline(waiting);
    } else if (waiting.lingering) {
      close(entry);
    } else if (receive(entry) && !waiting.lingering) {
      // What had arrived by the deadline counts, even if this thread comes to it late; a
      // kept-alive connection whose next request has begun has the time of a whole request.
      if (deadlineOf(waiting) > now) {
        noteDeadline(waiting);
      } else if (waiting.connection.received.empty()) {
        close(entry);
      } else {
        refuse(waiting, 408);
      }
    }
    entry = next;
  }
}

RequestGate::Clock::time_point RequestGate::deadlineOf(const Waiting& waiting) const {
  if (waiting.lingering) return waiting.lingerEnd;
  if (waiting.keptAlive && waiting.connection.received.empty()) return waiting.since + limits_.keepAliveIdle;
  // since does not move while a connection waits, so sending a byte now and then gains no time
  // beyond headerTime.
  return waiting.since + limits_.headerTime;
}

void RequestGate::noteDeadline(const Waiting& waiting) {
  nextDeadline_ = std::min(nextDeadline_, deadlineOf(waiting));
}

}  // namespace starsail::server
