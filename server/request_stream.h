#pragma once
// The HTTP library's view of one arrived request: it reads the header block the request gate has
// already received, and writes the answer straight to the client's socket, waiting at most
// sendTime each time the client takes no more.

#include <httplib.h>

#include <chrono>
#include <cstddef>

#include "connection.h"

namespace starsail::server {

class RequestStream final : public httplib::Stream {
 public:
  RequestStream(const ArrivedRequest& request, std::chrono::milliseconds sendTime);

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* buffer, size_t size) override;
  ssize_t write(const char* bytes, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override;

 private:
  bool waitUntilWritable() const;

  const ArrivedRequest& request_;
  const std::chrono::milliseconds sendTime_;
  std::size_t read_ = 0;
};

}  // namespace starsail::server
