#pragma once
// The waiting room in front of the threads that answer: connections wait here, on one thread of
// its own, until a whole request header block has arrived, and only then go to a worker. A
// client that sends slowly or not at all therefore never holds a worker, however many there are.
//
// Within the limits: a request line or header block that is too long is refused (414, 431), a
// header block that has not arrived within headerTime gets 408, and a kept-alive connection on
// which no new request begins within keepAliveIdle is closed. A refusal is followed by a short
// linger in which whatever the client still sends is dropped, then the connection is closed.

#include <sys/epoll.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "connection.h"
#include "server_limits.h"

namespace starsail::server {

class RequestGate {
 public:
  // ready runs on the gate's own thread and must not block.
  RequestGate(const ServerLimits& limits, std::function<void(ArrivedRequest)> ready);
  ~RequestGate();
  // Stops the gate's thread; connections still waiting, and any that arrive later, are closed.
  void stop();
  RequestGate(const RequestGate&) = delete;
  RequestGate& operator=(const RequestGate&) = delete;

  // A freshly accepted connection. Any thread.
  void admit(Descriptor socket);
  // A connection whose answer has been sent and which stays open for the next request; bytes it
  // has already received beyond the answered request stay with it. Any thread.
  void keepAlive(Connection connection);

 private:
  using Clock = std::chrono::steady_clock;

  struct Waiting {
    Connection connection;
    Clock::time_point since;     // when the wait for this request began
    bool keptAlive = false;      // after an answer on the same connection
    bool lingering = false;      // refused: reading and dropping until closed
    Clock::time_point lingerEnd;
  };

  void enter(Waiting waiting);
  void run();
  void takeArrivals();
  void onReadable(int socket);
  // Reads what has arrived, then hands the connection on, refuses or closes it by that; whether
  // it is still waiting.
  bool receive(std::map<int, Waiting>::iterator entry);
  // Hands the connection on, refuses it or leaves it waiting, by what it has received so far.
  // Whether it is still waiting.
  bool advance(std::map<int, Waiting>::iterator entry);
  void refuse(Waiting& waiting, int status);
  void close(std::map<int, Waiting>::iterator entry);
  void expire(Clock::time_point now);
  Clock::time_point deadlineOf(const Waiting& waiting) const;
  void noteDeadline(const Waiting& waiting);

  const ServerLimits limits_;
  const std::function<void(ArrivedRequest)> ready_;
  Descriptor poller_;  // epoll
  Descriptor wakeUp_;  // eventfd: arrivals or the end
  std::mutex arrivalsMutex_;
  std::vector<Waiting> arrivals_;
  std::atomic<bool> stopping_{false};
  // Owned by the gate's thread alone.
  std::map<int, Waiting> waiting_;
  Clock::time_point nextDeadline_ = Clock::time_point::max();
  std::thread thread_;
};

}  // namespace starsail::server
