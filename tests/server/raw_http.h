#pragma once
// A minimal HTTP/1.1 client for the tests: sends the request target exactly as given (no
// normalising, no escaping) and hands back the raw header block the way a Windows client reads
// it, so the tests see the bytes a real client sees.

#include <chrono>
#include <map>
#include <string>
#include <string_view>

namespace starsail::server::testing {

// How long a test waits for the server to say anything: far longer than any answer takes, so it
// only turns a server that never answers into a failure instead of a hung test.
constexpr std::chrono::seconds answerTimeLimit{20};

struct HttpAnswer {
  int status = 0;
  std::string headerBlock;  // every header line, each ending in "\r\n", status line excluded
  std::string body;

  // The value of the first header of that name (any letter case), or "".
  std::string header(std::string_view name) const;
};

// One connection to a loopback port.
class ClientSocket {
 public:
  explicit ClientSocket(int port);
  ~ClientSocket();
  ClientSocket(const ClientSocket&) = delete;
  ClientSocket& operator=(const ClientSocket&) = delete;

  // Sends every byte; false once the server has closed or reset the connection.
  bool send(std::string_view bytes) const;

  // Everything the server sends until it closes the connection. Throws when it stays silent
  // for answerTimeLimit.
  std::string receiveAll();

  // One answer on a connection that stays open: the header block, then Content-Length bytes of
  // body (none for an answer to HEAD). Throws when it does not come whole.
  HttpAnswer receiveAnswer(bool toHead = false);

 private:
  // Appends what arrives next to unread_; false when the server has closed the connection.
  bool receiveMore();

  int descriptor_;
  std::string unread_;
};

// The status, header block and body of a whole answer as received; throws when it is not one.
HttpAnswer parseAnswer(const std::string& received);

// method and target go into the request line unchanged; extraHeaders are complete lines
// ("Range: bytes=0-9\r\n"). A Host header naming the port is sent unless extraHeaders has one.
HttpAnswer request(int port, std::string_view method, std::string_view target,
                   std::string_view extraHeaders = {});

}  // namespace starsail::server::testing
