#include "raw_http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <stdexcept>

namespace starsail::server::testing {
namespace {

class Socket {
 public:
  explicit Socket(int port) : descriptor_(::socket(AF_INET, SOCK_STREAM, 0)) {
    if (descriptor_ < 0) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      ::close(descriptor_);
      throw std::runtime_error("cannot connect to port " + std::to_string(port));
    }
  }
  ~Socket() { ::close(descriptor_); }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  void sendAll(std::string_view bytes) const {
    while (!bytes.empty()) {
      const ssize_t sent = ::send(descriptor_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent <= 0) throw std::runtime_error("send failed");
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
  }

  std::string receiveAll() const {
    std::string received;
    char buffer[65536];
    for (;;) {
      const ssize_t count = ::recv(descriptor_, buffer, sizeof buffer, 0);
      if (count < 0) throw std::runtime_error("recv failed");
      if (count == 0) return received;
      received.append(buffer, static_cast<std::size_t>(count));
    }
  }

 private:
  int descriptor_;
};

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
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

HttpAnswer request(int port, std::string_view method, std::string_view target,
                   std::string_view extraHeaders) {
  std::string text = std::string(method) + " " + std::string(target) + " HTTP/1.1\r\n";
  if (extraHeaders.find("Host:") == std::string_view::npos) {
    text += "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
  }
  text += std::string(extraHeaders) + "Connection: close\r\n\r\n";
  const Socket socket(port);
  socket.sendAll(text);
  const std::string received = socket.receiveAll();

  HttpAnswer answer;
  const std::size_t statusEnd = received.find("\r\n");
  const std::size_t headersEnd = received.find("\r\n\r\n");
  if (statusEnd == std::string::npos || headersEnd == std::string::npos) {
    throw std::runtime_error("malformed answer: " + received);
  }
  answer.status = std::stoi(received.substr(received.find(' ') + 1, 3));
  answer.headerBlock = received.substr(statusEnd + 2, headersEnd + 2 - (statusEnd + 2));
  answer.body = received.substr(headersEnd + 4);
  return answer;
}

}  // namespace starsail::server::testing
