// A small HTTP/1.1 file server on 127.0.0.1 for the engine's tests, with faults to inject:
// dropped connections, a stall, a short body, a file replaced mid-way, an outage, no Range
// support, a fixed error status, a crawling transfer, a slow link shared by all transfers, no answer at all, an answer that is not
// HTTP, a hold that freezes every transfer until released, and answers held back until some
// requests came, one of them after all the others, and a new ETag on every answer. It serves "/file.bin" (ETag,
// Last-Modified, Range), "/redirect" (302 to /file.bin) and answers 404 for anything else.
// Every response closes its connection. It counts the body bytes its clients received: what
// their end of the connection acknowledged, not what is still on its way or was written after
// they went away.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace starsail::engine::testing {

struct ServedFile {
  std::vector<std::uint8_t> bytes;
  std::string etag;
  std::string lastModified;
};

struct Faults {
  bool ranges = true;                  // false: ignore Range, no Accept-Ranges
  int status = 0;                      // nonzero: answer every request with this status
  std::uint64_t dropEvery = 0;         // cut the connection each time this many more body bytes went out
  int maxDrops = -1;                   // how many cuts at most (-1: no limit)
  int stallRequest = -1;               // this request (counting from 0) goes silent...
  std::uint64_t stallAfter = 0;        // ...after this many body bytes, keeping the connection open
  int shortBodyRequest = -1;           // this request sends half its body and closes
  std::uint64_t replaceAfter = 0;      // after this many body bytes, serve `replacement` (and cut all)
  std::shared_ptr<const ServedFile> replacement;  // none: never replaced
  std::uint64_t outageAfter = 0;       // after this many body bytes: everything closed, no listening...
  std::chrono::milliseconds outage{0};  // ...for this long, then serving again on the same port
  std::uint64_t holdAfter = 0;         // after this many body bytes every transfer waits for release()
  int crawlRequest = -1;               // this request's body goes out at one byte a second
  std::uint64_t bytesPerSecond = 0;    // nonzero: every body goes out over one link this slow, until release()
  int requestsBeforeAnswers = 0;       // no request is answered before this many came
  std::int64_t answeredLast = -1;      // the request from this byte gets its head after all the others then
  bool etagPerAnswer = false;          // every answer's ETag differs (a script that makes one up each time)
  bool silent = false;                 // read each request and never answer it
  std::string garbage;                 // not empty: the answer to every request, then a close
};

class FaultServer {
 public:
  explicit FaultServer(ServedFile file, Faults faults = {});
  ~FaultServer();
  FaultServer(const FaultServer&) = delete;
  FaultServer& operator=(const FaultServer&) = delete;

  std::string url(const std::string& path = "/file.bin") const;
  std::uint16_t port() const { return port_; }
  // Ends the hold and the slow link; later transfers run freely.
  void release();
  // Stops serving; the port is left unused, so requests to it are refused.
  void stop();

  // Body bytes the clients received so far.
  std::uint64_t bodyBytesReceived() const;
  // The GET requests received so far.
  int requests() const { return requests_; }
  // The first byte of each ranged request received ("-1" for none).
  std::vector<std::int64_t> rangeStarts() const;
  // The last byte each request asked for ("-1" for none or an open end).
  std::vector<std::int64_t> rangeEnds() const;
  // The Accept-Encoding header of each request received ("" for none).
  std::vector<std::string> acceptEncodings() const;
  const ServedFile& servedNow() const;

 private:
  void listen();
  void acceptLoop();
  struct Connection {
    int socket = -1;
    std::uint64_t headBytes = 0;   // written before the body
    std::uint64_t bodyBytes = 0;   // body bytes written
    std::optional<std::uint64_t> received;  // final count, once the client has gone
  };

  void serve(int client, int worker);
  // Body bytes of the connection its client has acknowledged; with mutex_ held.
  std::uint64_t bodyReceived(const Connection& connection) const;
  // Waits until the client has closed its end (or the server stops), then counts for good.
  void settle(int requestNumber, bool cutByServer);
  bool sendHead(int client, int requestNumber, const std::string& head);
  // Answers nothing until the server stops; the connection stays open.
  void waitForStop();
  // Sends the body bytes [first, first + count); false when the connection was cut.
  bool sendBody(int client, const ServedFile& file, std::uint64_t first, std::uint64_t count, int requestNumber);
  // Cuts `n` down to the bytes that may go out before the next fault, counts them and fires
  // the faults they reach; true when this connection must be cut after sending them.
  bool account(std::uint64_t& n);
  // With mutex_ held: cuts `n` to a piece of the slow link and waits for its turn.
  void waitForTurn(std::unique_lock<std::mutex>& lock, std::uint64_t& n);
  void cutAllClients();  // with mutex_ held

  Faults faults_;
  std::uint16_t port_ = 0;
  int listener_ = -1;
  std::thread acceptThread_;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::shared_ptr<const ServedFile> file_;
  std::vector<int> clients_;
  std::map<int, std::thread> workers_;  // by the number of the connection accepted
  std::vector<int> finishedWorkers_;
  std::vector<std::int64_t> rangeStarts_;
  std::vector<std::int64_t> rangeEnds_;
  std::vector<std::string> acceptEncodings_;
  std::map<int, Connection> connections_;  // by request number
  bool stopping_ = false;
  bool held_ = false;
  bool released_ = false;
  bool replaced_ = false;
  bool outageDone_ = false;
  bool outageNow_ = false;
  int drops_ = 0;
  std::uint64_t nextDrop_ = 0;
  std::uint64_t scheduled_ = 0;  // body bytes let through the faults so far
  std::chrono::steady_clock::time_point linkFreeAt_ = std::chrono::steady_clock::now();
  int accepted_ = 0;
  int headsSent_ = 0;
  std::atomic<int> requests_{0};
};

// Deterministic bytes that differ with the seed.
std::vector<std::uint8_t> patternBytes(std::size_t size, std::uint32_t seed);

}  // namespace starsail::engine::testing
