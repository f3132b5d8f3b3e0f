#include "engine/core/download_run.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "engine/core/download_connection.h"
#include "engine/core/journal.h"

namespace starsail::engine {
namespace {

bool isHttpUrl(std::string_view url) {
  auto startsWithLetters = [url](std::string_view prefix) {
    return url.size() > prefix.size() && std::equal(prefix.begin(), prefix.end(), url.begin(), [](char p, char u) {
             return p == std::tolower(static_cast<unsigned char>(u));
           });
  };
  const bool controlCharacter = std::any_of(url.begin(), url.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
  return !controlCharacter && (startsWithLetters("http://") || startsWithLetters("https://"));
}

std::optional<std::string> readSmallFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void removeQuietly(const std::filesystem::path& file) {
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
}

FailCode failCodeOf(const IoError& error) {
  return error.kind == IoFailure::noSpace ? FailCode::noSpace : FailCode::write;
}

}  // namespace

DownloadRun::DownloadRun(TaskRequest request, Settings settings, Progress& progress)
    : request_(std::move(request)), settings_(settings), progress_(progress) {}

DownloadRun::~DownloadRun() {
  stop();
  std::unique_lock lock(mutex_);
  joinConnections(lock);
}

void DownloadRun::stop() {
  std::lock_guard lock(mutex_);
  stopRequested_ = true;
  if (cancel_) cancel_->cancel();
  if (digest_) digest_->cancel();
  changed_.notify_all();
  workChanged();
}

RunOutcome DownloadRun::run() {
  files_ = targetFilesFor(request_);
  if (!files_ || !isHttpUrl(request_.url)) return RunOutcome{RunEnd::failed, FailCode::badTask, {}};
  std::error_code error;
  std::filesystem::create_directories(files_->folder, error);
  if (!std::filesystem::is_directory(files_->folder, error)) return RunOutcome{RunEnd::failed, FailCode::createFile, {}};
  if (const auto failure = openFiles()) return RunOutcome{RunEnd::failed, *failure, {}};

  unsigned restarts = 0;
  for (;;) {
    std::unique_lock lock(mutex_);
    switch (runAttempt(lock)) {
      case AttemptEnd::complete:
        lock.unlock();
        return finish();
      case AttemptEnd::stopped:
        return RunOutcome{RunEnd::stopped, FailCode::none, {}};
      case AttemptEnd::failed:
        return RunOutcome{RunEnd::failed, attempt_.fatal != FailCode::none ? attempt_.fatal : attempt_.lastTransient, {}};
      case AttemptEnd::restart:
        lock.unlock();
        startOver();  // what is on disk belongs to the old file: never mix it with the new one
        if (++restarts > settings_.maxRestarts) return RunOutcome{RunEnd::failed, FailCode::badResponse, {}};
        break;
    }
  }
}

// Continues from the journal when it describes this download, else starts from nothing.
std::optional<FailCode> DownloadRun::openFiles() {
  std::optional<JournalState> journal;
  std::error_code error;
  if (request_.resume && std::filesystem::is_regular_file(files_->partFile, error)) {
    if (const auto text = readSmallFile(files_->journalFile)) journal = parseJournal(*text);
  }
  std::optional<SegmentTable> table;
  const auto stamp = stampOf(files_->partFile);
  // The data file must still be what the journal describes: as long as the file, not put
  // back or cut short since; else its bytes are not the ones the journal counts as done.
  if (journal && journal->url == request_.url && journal->identity.size && journal->part && stamp &&
      stillFits(*journal->part, *stamp) && stamp->size >= *journal->identity.size) {
    table = SegmentTable::restored(journal->segments, *journal->identity.size);
  }
  if (table) {
    attempt_.identity = journal->identity;
    attempt_.ranges = true;
    attempt_.table = std::move(table);
  } else {
    removeQuietly(files_->journalFile);
  }
  try {
    file_.emplace(DataFile::open(files_->partFile, !attempt_.table));
  } catch (const IoError& e) {
    return e.kind == IoFailure::noSpace ? FailCode::noSpace : FailCode::createFile;
  }
  std::unique_ptr<RunningDigest> digest = newDigest();
  std::lock_guard lock(mutex_);
  digest_ = std::move(digest);
  if (stopRequested_) digest_->cancel();
  return std::nullopt;
}

std::unique_ptr<RunningDigest> DownloadRun::newDigest() {
  return std::make_unique<RunningDigest>(
      [this](std::uint64_t offset, std::uint8_t* data, std::size_t size) { file_->readAt(offset, data, size); });
}

void DownloadRun::prefixMoved() {
  if (digest_ && attempt_.table) digest_->setPrefix(attempt_.table->donePrefix());
}

DownloadRun::AttemptEnd DownloadRun::runAttempt(std::unique_lock<std::mutex>& lock) {
  cancel_ = std::make_unique<CancelToken>();
  if (stopRequested_) return AttemptEnd::stopped;
  progress_.restart();
  progress_.setTotal(attempt_.identity ? attempt_.identity->size : std::nullopt);
  progress_.setDone(attempt_.table ? attempt_.table->doneBytes() : 0);
  attempt_.lastProgress = ConnectionPace::Clock::now();
  if (attempt_.table) {
    attempt_.mostClaimed = attempt_.table->claimedBytes();
    attempt_.table->plan(settings_.connections, settings_.minSegment, settings_.maxPiece);  // resumed: a piece for each
    prefixMoved();  // what the journal counts as done is read again from the start
  }

  attempt_.opening = true;
  for (unsigned slot = 0; slot < settings_.connections; ++slot) spawnConnection(slot);
  auto nextLook = ConnectionPace::Clock::now() + settings_.checkpointInterval;
  while (attempt_.running > 0) {
    changed_.wait_until(lock, nextLook, [&] { return attempt_.running == 0; });
    if (ConnectionPace::Clock::now() >= nextLook) {
      checkpoint(lock);
      watch();
      nextLook = ConnectionPace::Clock::now() + settings_.checkpointInterval;
    }
  }
  joinConnections(lock);

  if (attempt_.fatal != FailCode::none) {
    checkpoint(lock);
    return AttemptEnd::failed;
  }
  if (attempt_.restartWanted && !stopRequested_) return AttemptEnd::restart;
  if (attempt_.table && attempt_.table->complete() && !attempt_.restartWanted) return AttemptEnd::complete;
  checkpoint(lock);
  return stopRequested_ ? AttemptEnd::stopped : AttemptEnd::failed;
}

void DownloadRun::watch() {
  const auto now = ConnectionPace::Clock::now();
  const std::uint64_t claimed = attempt_.table ? attempt_.table->claimedBytes() : 0;
  if (claimed > attempt_.mostClaimed) {
    attempt_.mostClaimed = claimed;
    attempt_.lastProgress = now;
  }
  if (now - attempt_.lastProgress >= settings_.giveUpAfter) {
    endAttempt(attempt_.lastTransient);
    return;
  }
  if (const auto laggard = attempt_.pace.laggard(now)) dropTransfer(*laggard);
  workChanged();  // speeds have moved on: connections waiting for work look again
}

void DownloadRun::spawnConnection(unsigned slot) {
  const int id = nextConnectionId_++;
  ++attempt_.running;
  progress_.connectionAdded(1);
  threads_.emplace_back([this, id, slot] {
    {
      DownloadConnection connection(*this, id, slot);
      connection.run();
    }
    std::lock_guard lock(mutex_);
    --attempt_.running;
    progress_.connectionAdded(-1);
    changed_.notify_all();
  });
}

void DownloadRun::joinConnections(std::unique_lock<std::mutex>& lock) {
  std::vector<std::thread> threads = std::move(threads_);
  threads_.clear();
  lock.unlock();
  for (std::thread& t : threads) t.join();
  lock.lock();
}

// Makes the bytes written so far durable, then records them. A kill at any moment leaves a
// journal that claims only bytes that are on the disk.
void DownloadRun::checkpoint(std::unique_lock<std::mutex>& lock) {
  if (!attempt_.identity || !attempt_.identity->size || !attempt_.ranges || !attempt_.table) return;
  JournalState state{request_.url, *attempt_.identity, attempt_.table->segments(), std::nullopt};
  lock.unlock();
  try {
    file_->flush();
    state.part = stampOf(files_->partFile);
    if (state.part) writeFileAtomically(files_->journalFile, formatJournal(state));
  } catch (const IoError&) {
    // The download goes on; a resume would find the previous journal, which is still true.
  }
  lock.lock();
}

void DownloadRun::startOver() {
  removeQuietly(files_->journalFile);
  {
    // Its reads must not meet the file's new length; the new file gets a digest of its own.
    std::unique_ptr<RunningDigest> old;
    std::lock_guard lock(mutex_);
    old = std::move(digest_);
  }
  try {
    file_->resize(0);
  } catch (const IoError&) {
    // The next attempt allocates the file anew and reports what fails then.
  }
  std::unique_ptr<RunningDigest> digest = newDigest();
  std::lock_guard lock(mutex_);
  attempt_ = Attempt{};
  digest_ = std::move(digest);
  if (stopRequested_) digest_->cancel();
}

RunOutcome DownloadRun::finish() {
  std::uint64_t expected = 0;
  {
    std::lock_guard lock(mutex_);
    expected = attempt_.table->doneBytes();
    if (attempt_.identity->size && *attempt_.identity->size != expected) {
      return RunOutcome{RunEnd::failed, FailCode::badResponse, {}};
    }
    prefixMoved();
  }
  // Only the pieces finished last are left to read. A stop meanwhile leaves the file without
  // a digest: its reader then hashes the whole file itself.
  std::optional<std::string> sha256 = digest_->finish(expected);
  {
    std::unique_ptr<RunningDigest> done;
    std::lock_guard lock(mutex_);
    done = std::move(digest_);
  }
  try {
    file_->resize(expected);
    file_->flush();
    if (file_->size() != expected) return RunOutcome{RunEnd::failed, FailCode::write, {}};
    file_->close();
  } catch (const IoError& e) {
    return RunOutcome{RunEnd::failed, failCodeOf(e), {}};
  }
  const std::filesystem::path target = request_.disableAutoRename ? files_->finalFile : freeNameFor(files_->finalFile);
  try {
    replaceFile(files_->partFile, target);
  } catch (const IoError&) {
    return RunOutcome{RunEnd::failed, FailCode::createFile, {}};
  }
  removeQuietly(files_->journalFile);
  return RunOutcome{RunEnd::complete, FailCode::none, target, std::move(sha256)};
}

void DownloadRun::endAttempt(FailCode fatal) {
  if (attempt_.fatal == FailCode::none) attempt_.fatal = fatal;
  cancel_->cancel();
  changed_.notify_all();
  workChanged();
}

void DownloadRun::wantRestart() {
  attempt_.restartWanted = true;
  cancel_->cancel();
  changed_.notify_all();
  workChanged();
}

void DownloadRun::dropTransfer(int connection) {
  const auto found = attempt_.transfers.find(connection);
  if (found != attempt_.transfers.end()) found->second->cancel();
}

}  // namespace starsail::engine
