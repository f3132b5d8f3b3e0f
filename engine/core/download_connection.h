// One connection of a DownloadRun: takes a piece of the file, fetches it, writes it at its
// offset, and takes the next piece until none is left; while other connections still work, it
// waits for something to take over. It retries with growing pauses when the transfer fails,
// and gives its piece up after too many failures in a row that got the piece no further.
// In a new download every connection first asks for a guessed piece, before the size is known.
// Received bytes are written once the buffer is full or has held them for a
// quarter of the checkpoint interval, so that the journal is never far behind the network.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/download_run.h"
#include "engine/core/http_session.h"

namespace starsail::engine {

class DownloadConnection final : private FetchSink {
 public:
  // `slot` counts the attempt's connections from 0, the opener.
  DownloadConnection(DownloadRun& run, int id, unsigned slot);
  void run();

 private:
  enum class Judgement { accept, retry, restart, fatal, noWork };
  enum class Next { moreWork, retry, quit };

  // With the run's mutex held: waits for the opener's answer; true when there are pieces to fetch.
  bool awaitFirstAnswer(std::unique_lock<std::mutex>& lock);
  // Slot 0 sends the attempt's first request and asks again until an answer comes.
  bool opener() const { return slot_ == 0; }
  // With the run's mutex held: asks for the piece this slot would get of a large file.
  void guessFirstPiece();
  // With the run's mutex held: takes the piece the plan left to this connection's guess.
  void adoptGuessedPiece();
  bool prepareRequest();
  // With the run's mutex held: a piece to fetch, waiting while others may yet leave one.
  bool takeWork(std::unique_lock<std::mutex>& lock);
  FetchResult fetch();
  bool onHead(const HttpHead& head) override;
  bool onData(const std::uint8_t* data, std::size_t size) override;
  // These run with the run's mutex held.
  Judgement judge(const HttpHead& head, FailCode& code);
  Judgement judgeFirstAnswer(const HttpHead& head, FailCode& code);
  Next afterFetch(const FetchResult& result);
  // The piece got further than ever before in this connection's hands.
  bool progressed();
  void giveUp();
  // Writes the buffered bytes (all claimed in the piece); false when the write failed.
  bool writeBuffered();

  DownloadRun& run_;
  DownloadRun::Attempt& attempt_;
  const int id_;
  const unsigned slot_;
  bool guessed_ = false;  // its guess went out
  HttpSession session_;
  std::optional<std::size_t> segment_;
  std::uint64_t furthest_ = 0;  // the piece's furthest `next` so far
  std::vector<std::uint8_t> buffer_;
  std::size_t buffered_ = 0;
  std::uint64_t bufferOffset_ = 0;  // the file offset of buffer_[0]
  ConnectionPace::Clock::time_point bufferSince_;  // when its first byte came

  // The current fetch.
  FetchRequest request_;
  bool headAccepted_ = false;
  bool guessing_ = false;  // asks for a guessed piece, sent before the size was known
  FailCode transientCode_ = FailCode::network;
};

}  // namespace starsail::engine
