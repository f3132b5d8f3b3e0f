/*
 * Speaks HTTP/1.1 over a plain blocking TCP socket, so a test controls the request bytes and sees
 * the answer unaltered. Received bytes collect in unread_, which receiveMore fills and both
 * receiving methods drain. request opens a connection for one exchange and reads until the server
 * closes it, while receiveAnswer cuts one answer at a time out of a connection that stays open.
 * Both paths end in parseAnswer, which splits the text into status, header block and body.
 * Failures to connect, to receive or to parse surface as std::runtime_error.
 */
#include "raw_http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <stdexcept>
#include <utility>

namespace starsail::server::testing {
namespace {

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts matter: tolower is undefined for negative values, which a plain char holds for
    // bytes above 0x7F where char is signed.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string HttpAnswer::header(std::string_view name) const {
  std::string_view rest = headerBlock;
  while (!rest.empty()) {
    const std::size_t end = rest.find("\r\n");
    const std::string_view line = rest.substr(0, end);
    // A last line without CR LF empties rest, which ends the loop; otherwise the two bytes of the
    // line break are skipped too.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 2);
    const std::size_t colon = line.find(':');
    if (colon != std::string_view::npos && equalIgnoringCase(line.substr(0, colon), name)) {
      std::string_view value = line.substr(colon + 1);
      while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
      return std::string(value);
    }
  }
  return {};
}

ClientSocket::ClientSocket(int port) : descriptor_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  if (descriptor_ < 0) throw std::runtime_error("socket failed");
  // The limit applies to each recv call, not to the whole answer, so a slow answer passes as long
  // as bytes keep coming.
  const timeval limit{answerTimeLimit.count(), 0};
  ::setsockopt(descriptor_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(descriptor_);
    throw std::runtime_error("cannot connect to port " + std::to_string(port));
  }
}

ClientSocket::~ClientSocket() { ::close(descriptor_); }

bool ClientSocket::send(std::string_view bytes) const {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it SIGPIPE
    // would end the test process.
    const ssize_t sent = ::send(descriptor_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

bool ClientSocket::receiveMore() {
  char buffer[65536];
  for (;;) {
    const ssize_t count = ::recv(descriptor_, buffer, sizeof buffer, 0);
    if (count > 0) {
      unread_.append(buffer, static_cast<std::size_t>(count));
      return true;
    }
    // A reset counts as a normal end, because a server that closes with request bytes still unread
    // can cause one after its answer. errno is only looked at when count is negative.
    if (count == 0 || errno == ECONNRESET) return false;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      throw std::runtime_error("no answer within " + std::to_string(answerTimeLimit.count()) + " s");
    }
    if (errno != EINTR) throw std::runtime_error("recv failed");
  }
}

std::string ClientSocket::receiveAll() {
  while (receiveMore()) {
  }
  return std::exchange(unread_, {});
}

HttpAnswer ClientSocket::receiveAnswer(bool toHead) {
  std::size_t headersEnd;
  while ((headersEnd = unread_.find("\r\n\r\n")) == std::string::npos) {
    if (!receiveMore()) throw std::runtime_error("connection closed inside an answer: " + unread_);
  }
  HttpAnswer answer = parseAnswer(unread_.substr(0, headersEnd + 4));
  // The leading "0" lets a missing header parse: "" becomes "0", and "5" becomes "05", still 5.
  const std::size_t length = toHead ? 0 : std::stoull("0" + answer.header("Content-Length"));
  while (unread_.size() < headersEnd + 4 + length) {
    if (!receiveMore()) throw std::runtime_error("connection closed inside a body");
  }
  answer.body = unread_.substr(headersEnd + 4, length);
  // Bytes past this answer stay in unread_ and begin the next one.
  unread_.erase(0, headersEnd + 4 + length);
  return answer;
}

HttpAnswer parseAnswer(const std::string& received) {
  const std::size_t statusEnd = received.find("\r\n");
  const std::size_t headersEnd = received.find("\r\n\r\n");
  if (received.rfind("HTTP/1.1 ", 0) != 0 || headersEnd == std::string::npos) {
    throw std::runtime_error("malformed answer: " + received.substr(0, 200));
  }
  HttpAnswer answer;
  answer.status = std::stoi(received.substr(9, 3));
  // Keeps the CR LF of the last header but not the blank line. For "HTTP/1.1 200 OK\r\nA:
  // b\r\n\r\n", statusEnd is 15 and headersEnd 21, so 6 bytes from 17 give "A: b\r\n".
  answer.headerBlock = received.substr(statusEnd + 2, headersEnd + 2 - (statusEnd + 2));
  answer.body = received.substr(headersEnd + 4);
  return answer;
}

HttpAnswer request(int port, std::string_view method, std::string_view target,
                   std::string_view extraHeaders) {
  std::string text = std::string(method) + " " + std::string(target) + " HTTP/1.1\r\n";
  if (extraHeaders.find("Host:") == std::string_view::npos) {
    text += "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
  }
  // Connection: close is what lets receiveAll return, since it reads until the server closes.
  text += std::string(extraHeaders) + "Connection: close\r\n\r\n";
  ClientSocket socket(port);
  socket.send(text);
  return parseAnswer(socket.receiveAll());
}

}  // namespace starsail::server::testing
