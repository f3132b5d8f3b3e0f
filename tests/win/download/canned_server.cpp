/*
 * A single background thread accepts a client, reads its whole request, records it and sends the
 * stored bytes before it takes the next one. The constructor starts that thread, and closing the
 * listener in the destructor ends it. The record grows while a test may be reading it, so mutex_
 * guards both sides; the answers stay unchanged once the thread runs.
 */
#include "tests/win/download/canned_server.h"

#include "tests/win/engine/loopback_listener.h"


namespace starsail::wintest {

CannedServer::CannedServer(std::map<std::string, std::string> answers) : answers_(std::move(answers)) {
  const LoopbackListener listener = listenOnLoopback();
  listener_ = listener.socket;
  port_ = listener.port;
  // Comes last because the thread uses listener_ at once.
  acceptThread_ = std::thread(&CannedServer::acceptLoop, this);
}

CannedServer::~CannedServer() {
  ::closesocket(listener_);
  // The closed listener makes accept fail, which ends the loop; the members must outlive the
  // thread.
  acceptThread_.join();
  WSACleanup();
}

std::string CannedServer::base() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<std::string> CannedServer::requests() {
  std::lock_guard lock(mutex_);
  return requests_;
}

void CannedServer::acceptLoop() {
  for (;;) {
    SOCKET client = ::accept(listener_, nullptr, nullptr);
    if (client == INVALID_SOCKET) return;
    serve(client);  // one client at a time: the routines under test make one request at a time
    ::closesocket(client);
  }
}

void CannedServer::serve(SOCKET client) {
  std::string request;
  char buffer[4096];
  std::size_t headEnd = std::string::npos;
  // The head may arrive in several pieces. A client that leaves before the blank line is not
  // recorded.
  while (headEnd == std::string::npos) {
    const int n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, std::size_t(n));
    headEnd = request.find("\r\n\r\n");
  }
  std::size_t bodyLength = 0;
  // A match behind headEnd would be body text, not a header.
  if (const std::size_t at = request.find("Content-Length: "); at != std::string::npos && at < headEnd) {
    bodyLength = std::stoul(request.substr(at + 16));
  }
  while (request.size() < headEnd + 4 + bodyLength) {
    const int n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    request.append(buffer, std::size_t(n));
  }
  {
    std::lock_guard lock(mutex_);
    // Recorded before the answer goes out, so a test that has its answer also finds the request.
    requests_.push_back(request);
  }
  const std::size_t pathFrom = request.find(' ') + 1;
  const std::string path = request.substr(pathFrom, request.find(' ', pathFrom) - pathFrom);
  std::string answer = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
  // The map is sorted, so "/v/a" comes after "/v" and the last match is the longest key.
  for (const auto& [start, bytes] : answers_) {
    if (path.starts_with(start)) answer = bytes;
  }
  for (std::size_t sent = 0; sent < answer.size();) {
    const int n = ::send(client, answer.data() + sent, int(answer.size() - sent), 0);
    if (n <= 0) break;
    sent += std::size_t(n);
  }
  ::shutdown(client, SD_SEND);
}

}  // namespace starsail::wintest
