// A Winsock server on 127.0.0.1 that answers each path with the fixed response bytes of the
// longest key it starts with (404 for others) and records every request it read, head and body, for the WinINet tests.
#pragma once
#include <winsock2.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace starsail::wintest {

class CannedServer {
 public:
  // Keys are path beginnings ("/v/down.php?u=" answers every key).
  explicit CannedServer(std::map<std::string, std::string> answers);
  ~CannedServer();
  CannedServer(const CannedServer&) = delete;
  CannedServer& operator=(const CannedServer&) = delete;

  std::string base() const;  // "http://127.0.0.1:PORT"
  std::vector<std::string> requests();

 private:
  void acceptLoop();
  void serve(SOCKET client);

  std::map<std::string, std::string> answers_;
  SOCKET listener_ = INVALID_SOCKET;
  unsigned short port_ = 0;
  std::thread acceptThread_;
  std::mutex mutex_;
  std::vector<std::string> requests_;
};

}  // namespace starsail::wintest
