// One download from start to completion, stop or failure, on the calling thread, with its
// connections on threads of their own.
//
// A new download sends one request on every connection at once, before anything is known of
// the file: each asks for the piece it would get if the file were large (the first-piece size
// from byte 0 upwards, one after the other), so that no round trip is spent waiting for the
// size and no request runs on past its piece. The first of them, the opener's, is asked for
// again until an answer comes; the first answer accepted fixes what is being downloaded (size,
// validators, whether byte ranges work). The guesses still on their way then keep their pieces,
// those beyond the end come back empty, and what lies beyond the guesses is cut into pieces
// for whoever comes free. A server without ranges sends the opener everything, and the others
// stop. A resumed download asks for all its pieces at once; each answer must show the file the
// journal recorded, and what is left is cut into one equal piece per connection. A connection
// left without work takes over most of what the piece that would finish last has left (in the
// tail, when half the connections are idle, even a small gain is worth it), and one far slower
// than the others is dropped and tries again. An answer that shows a different file ends the
// attempt and the download starts over from nothing. Progress is made durable at intervals:
// the data is flushed first, then the journal is replaced. An attempt that gets no byte further
// for the give-up time fails. The file gets its final name only when every byte is there and
// its size is verified; the last byte cancels any request still out.
// Its SHA-256 is computed meanwhile, from the start of the file as its pieces complete (no piece
// is larger than the settings allow and connections take the lowest free piece, so the done
// prefix follows the download closely); a resumed download reads its done prefix again.
#pragma once
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/cancel_token.h"
#include "engine/core/connection_pace.h"
#include "engine/core/data_file.h"
#include "engine/core/fail_code.h"
#include "engine/core/progress.h"
#include "engine/core/resource_identity.h"
#include "engine/core/running_digest.h"
#include "engine/core/segment_table.h"
#include "engine/core/settings.h"
#include "engine/core/target_files.h"
#include "engine/core/task_request.h"

namespace starsail::engine {

enum class RunEnd { complete, stopped, failed };

struct RunOutcome {
  RunEnd end = RunEnd::failed;
  FailCode failCode = FailCode::none;
  std::filesystem::path finalFile;  // for complete
  std::optional<std::string> sha256;  // for complete: the file's digest, when it could be read
};

class DownloadRun {
 public:
  DownloadRun(TaskRequest request, Settings settings, Progress& progress);
  ~DownloadRun();
  DownloadRun(const DownloadRun&) = delete;
  DownloadRun& operator=(const DownloadRun&) = delete;

  RunOutcome run();
  // Any thread: ends the run soon, keeping what was downloaded for a resume.
  void stop();

 private:
  friend class DownloadConnection;
  enum class AttemptEnd { complete, restart, stopped, failed };

  // What one attempt knows, guarded by mutex_.
  struct Attempt {
    std::optional<ResourceIdentity> identity;  // from the journal or from the first answer
    bool ranges = false;                       // the server answers byte ranges
    bool confirmed = false;                    // the first answer has been accepted
    bool opening = false;                      // the opener is still at work on it
    bool rangeRefused = false;                 // the first ranged request was answered 416
    std::optional<SegmentTable> table;
    int running = 0;                           // connection threads alive
    bool restartWanted = false;
    FailCode fatal = FailCode::none;
    FailCode lastTransient = FailCode::network;  // of the latest failed try
    ConnectionPace pace;
    std::map<int, Segment> guesses;            // the pieces asked for before the size was known, by connection
    std::map<int, CancelToken*> transfers;     // each connection's running transfer, to drop it
    std::uint64_t mostClaimed = 0;             // bytes received and kept; a rewind's loss is no progress
    ConnectionPace::Clock::time_point lastProgress;
  };

  std::optional<FailCode> openFiles();
  AttemptEnd runAttempt(std::unique_lock<std::mutex>& lock);
  // Slot 0, the opener, sends the attempt's first request; its answer decides what is fetched.
  void spawnConnection(unsigned slot);
  void joinConnections(std::unique_lock<std::mutex>& lock);
  void checkpoint(std::unique_lock<std::mutex>& lock);
  // The periodic look at the attempt: a laggard dropped, no progress for too long ended.
  void watch();
  void startOver();
  RunOutcome finish();
  // A digest of the data file from its start, read by a thread of its own.
  std::unique_ptr<RunningDigest> newDigest();
  // With mutex_ held: the done prefix may have moved (forward, or back before a rewrite).
  void prefixMoved();
  // Called by connections, with mutex_ held.
  void endAttempt(FailCode fatal);
  void wantRestart();
  void dropTransfer(int connection);
  void workChanged() { workChanged_.notify_all(); }

  const TaskRequest request_;
  const Settings settings_;
  Progress& progress_;
  std::optional<TargetFiles> files_;
  std::optional<DataFile> file_;
  std::unique_ptr<RunningDigest> digest_;  // reads file_; set and taken away under mutex_

  std::mutex mutex_;
  std::condition_variable changed_;      // wakes the run thread
  std::condition_variable workChanged_;  // wakes connections waiting for work
  bool stopRequested_ = false;
  std::unique_ptr<CancelToken> cancel_;  // the current attempt's
  Attempt attempt_;
  std::vector<std::thread> threads_;
  int nextConnectionId_ = 0;
};

}  // namespace starsail::engine
