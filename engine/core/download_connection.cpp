#include "engine/core/download_connection.h"

#include <algorithm>
#include <cstring>

namespace starsail::engine {
namespace {

using Clock = ConnectionPace::Clock;

constexpr std::size_t kBufferSize = 512 * 1024;

TransportSettings transportSettingsOf(const Settings& settings) {
  return TransportSettings{settings.connectTimeout, settings.stallTimeout, 10, settings.receiveBuffer};
}

std::chrono::milliseconds backoff(const Settings& settings, unsigned failures) {
  auto delay = settings.retryDelay;
  for (unsigned i = 1; i < failures && delay < settings.retryDelayMax; ++i) delay *= 2;
  return std::min(delay, settings.retryDelayMax);
}

FailCode failCodeOf(const IoError& error) {
  return error.kind == IoFailure::noSpace ? FailCode::noSpace : FailCode::write;
}

}  // namespace

DownloadConnection::DownloadConnection(DownloadRun& run, int id, unsigned slot)
    : run_(run), attempt_(run.attempt_), id_(id), slot_(slot), session_(transportSettingsOf(run.settings_)), buffer_(kBufferSize) {}

void DownloadConnection::run() {
  unsigned failures = 0;
  while (prepareRequest()) {
    const FetchResult result = fetch();
    if (headAccepted_) {
      writeBuffered();  // what arrived before a drop is good data: keep it
      run_.progress_.transferringAdded(-1);
    }
    std::unique_lock lock(run_.mutex_);
    if (headAccepted_) attempt_.pace.transferEnded(id_, Clock::now());
    if (guessing_) {
      attempt_.guesses.erase(id_);
      adoptGuessedPiece();  // a guess the size made part of the plan is this connection's piece
    }
    const Next next = afterFetch(result);
    if (next == Next::quit) break;
    if (next == Next::moreWork) {
      failures = 0;
      continue;
    }
    attempt_.lastTransient = transientCode_;
    // Bytes fetched again after a rewind are no progress: a server that always breaks off at
    // the same point must run out of retries.
    failures = progressed() ? 1 : failures + 1;
    if (failures > run_.settings_.maxRetries) {
      giveUp();
      break;
    }
    lock.unlock();
    if (run_.cancel_->waitFor(backoff(run_.settings_, failures))) break;
  }
  std::lock_guard lock(run_.mutex_);
  if (segment_) attempt_.table->release(*segment_);
  if (opener()) attempt_.opening = false;
  run_.workChanged();
}

bool DownloadConnection::awaitFirstAnswer(std::unique_lock<std::mutex>& lock) {
  run_.workChanged_.wait(lock, [this] {
    return run_.cancel_->cancelled() || attempt_.fatal != FailCode::none || attempt_.restartWanted || attempt_.confirmed ||
           !attempt_.opening;
  });
  return attempt_.confirmed && attempt_.ranges;
}

void DownloadConnection::guessFirstPiece() {
  guessing_ = true;
  const std::uint64_t size = run_.settings_.firstPiece;
  const std::uint64_t first = slot_ * size;
  bufferOffset_ = first;
  request_.first = first;
  request_.last = first + size - 1;
  attempt_.guesses[id_] = Segment{first, first + size, first};
}

void DownloadConnection::adoptGuessedPiece() {
  if (segment_ || !attempt_.table) return;
  segment_ = attempt_.table->pieceOf(id_);
  if (segment_) furthest_ = attempt_.table->segment(*segment_).next;
}

bool DownloadConnection::prepareRequest() {
  std::unique_lock lock(run_.mutex_);
  request_ = FetchRequest{run_.request_.url, run_.request_.referer, run_.request_.cookies, std::nullopt, std::nullopt};
  headAccepted_ = false;
  buffered_ = 0;
  transientCode_ = FailCode::network;
  guessing_ = false;
  if (!attempt_.identity) {
    if (run_.cancel_->cancelled()) return false;
    // A new download: every connection asks at once for the piece the plan would give it if
    // the file were large, so that none waits a round trip for the size. The opener's answer
    // decides; its guess is asked for again until an answer comes, the others' once.
    if (opener() && attempt_.rangeRefused) {
      bufferOffset_ = 0;  // everything, without a range
      return true;
    }
    if (opener() || !guessed_) {
      guessed_ = true;
      guessFirstPiece();
      return true;
    }
    if (!awaitFirstAnswer(lock)) return false;
  }
  if (!attempt_.ranges && !opener()) return false;  // a server without ranges: the opener fetches it all
  if (!takeWork(lock)) return false;
  SegmentTable& table = *attempt_.table;
  if (!attempt_.ranges) {
    table.rewind(*segment_);  // a server without ranges sends everything again
    run_.prefixMoved();
    run_.progress_.setDone(table.doneBytes());
  }
  const Segment& piece = table.segment(*segment_);
  bufferOffset_ = piece.next;
  if (attempt_.ranges) {
    request_.first = piece.next;
    request_.last = piece.end - 1;  // where the next piece, another connection's, begins
  }
  return true;
}

bool DownloadConnection::takeWork(std::unique_lock<std::mutex>& lock) {
  for (;;) {
    if (run_.cancel_->cancelled() || attempt_.fatal != FailCode::none || attempt_.restartWanted) return false;
    if (segment_) return true;
    SegmentTable& table = *attempt_.table;
    const auto now = Clock::now();
    const TakeOverRule rule{run_.settings_.minSegment,
                            [this, now](int owner) { return attempt_.pace.speed(owner, now); },
                            attempt_.pace.expectedSpeed(id_, now),
                            attempt_.pace.expectedRequestDelay(id_),
                            run_.settings_.tailSplit,
                            run_.settings_.connections / 2};
    if (const auto given = table.assign(id_, rule)) {
      segment_ = given->index;
      furthest_ = table.segment(given->index).next;
      // An owner left with nothing to fetch should not wait for its next byte to find out.
      if (given->splitFrom && table.unclaimed(*given->splitFrom) == 0) run_.dropTransfer(table.owner(*given->splitFrom));
      return true;
    }
    if (!table.othersAtWork()) return false;
    run_.workChanged_.wait(lock);
  }
}

FetchResult DownloadConnection::fetch() {
  CancelToken transfer;
  const CancelToken::Waker attemptEnds(*run_.cancel_, [&transfer] { transfer.cancel(); });
  {
    std::lock_guard lock(run_.mutex_);
    attempt_.transfers[id_] = &transfer;
    attempt_.pace.requestStarted(id_, Clock::now());
  }
  FetchResult result = session_.fetch(request_, *this, transfer);
  std::lock_guard lock(run_.mutex_);
  attempt_.transfers.erase(id_);
  return result;
}

bool DownloadConnection::onHead(const HttpHead& head) {
  std::lock_guard lock(run_.mutex_);
  if (run_.cancel_->cancelled()) return false;
  if (guessing_) adoptGuessedPiece();
  FailCode code = FailCode::none;
  switch (judge(head, code)) {
    case Judgement::accept:
      headAccepted_ = true;
      attempt_.pace.transferStarted(id_, Clock::now());
      run_.progress_.transferringAdded(1);
      run_.progress_.setConfirmed(true);
      return true;
    case Judgement::retry:
      transientCode_ = code;
      return false;
    case Judgement::restart:
      run_.wantRestart();
      return false;
    case Judgement::fatal:
      run_.endAttempt(code);
      return false;
    case Judgement::noWork:
      return false;
  }
  return false;
}

DownloadConnection::Judgement DownloadConnection::judge(const HttpHead& head, FailCode& code) {
  const int status = head.status;
  // Once the file is known, a request without a piece is a guess the plan had no place for
  // (beyond the end, or a server without ranges): whatever it is answered, it is not this file's.
  if (attempt_.identity && !segment_) return Judgement::noWork;
  if (status == 416) {
    // A guess beyond the file's end: nothing to fetch there. The opener's guess from byte 0
    // refused: the file is empty (or the server dislikes ranges); it asks again without a
    // range. A piece of the plan refused: the file has shrunk, it is another file.
    if (!attempt_.identity && !opener()) return Judgement::noWork;
    if (attempt_.identity) return Judgement::restart;
    attempt_.rangeRefused = true;
    code = FailCode::badResponse;
    return Judgement::retry;
  }
  if (status != 200 && status != 206) {
    code = status >= 400 ? httpStatusFailure(status) : FailCode::badResponse;
    const bool worthRetrying = status < 400 || status == 408 || status == 429 || status >= 500;
    return worthRetrying ? Judgement::retry : Judgement::fatal;
  }
  if (!head.contentEncoding.empty() && head.contentEncoding != "identity") {
    code = FailCode::badResponse;  // not the file's own bytes, although they were asked for
    return Judgement::fatal;
  }
  if (!attempt_.identity) return judgeFirstAnswer(head, code);
  if (identityOf(head) != *attempt_.identity) return Judgement::restart;
  if (attempt_.ranges) {
    // The whole file in answer to a range further in: the server cannot resume any more.
    if (status == 200 && request_.first.value_or(0) != 0) return Judgement::restart;
    if (status == 206 && (!head.contentRange || head.contentRange->first != request_.first)) {
      code = FailCode::badResponse;
      return Judgement::retry;
    }
  } else if (status != 200) {
    code = FailCode::badResponse;
    return Judgement::retry;
  }
  if (!attempt_.confirmed) {
    attempt_.confirmed = true;  // the journal's file is still the server's file
    run_.workChanged();
  }
  return Judgement::accept;
}

DownloadConnection::Judgement DownloadConnection::judgeFirstAnswer(const HttpHead& head, FailCode& code) {
  const std::uint64_t asked = request_.first.value_or(0);
  if (head.status == 200 && asked != 0) return Judgement::noWork;  // the server ignores ranges: the opener's answer shows it
  if (head.status == 206 && (!head.contentRange || head.contentRange->first != asked)) {
    code = FailCode::badResponse;
    return Judgement::retry;
  }
  const ResourceIdentity identity = identityOf(head);
  if (head.status == 206 && !identity.size) {
    // A piece of a file of unknown size: ranges cannot be planned; the opener asks for all of it.
    if (!opener()) return Judgement::noWork;
    attempt_.rangeRefused = true;
    code = FailCode::badResponse;
    return Judgement::retry;
  }
  attempt_.identity = identity;
  attempt_.ranges = head.status == 206;
  attempt_.table = SegmentTable::whole(identity.size.value_or(SegmentTable::kUnknownEnd));
  if (attempt_.ranges) {
    // Every guess still on its way keeps its bytes; what lies beyond them is cut into pieces
    // for whoever comes free.
    for (const auto& [connection, guess] : attempt_.guesses) attempt_.table->takeRange(connection, guess.start, guess.end);
    attempt_.table->plan(run_.settings_.connections, run_.settings_.minSegment, run_.settings_.maxPiece);
    segment_ = attempt_.table->pieceOf(id_);
  } else if (const auto given = attempt_.table->assign(id_, TakeOverRule{})) {
    segment_ = given->index;  // the only piece there is; an empty file has none to take
  }
  furthest_ = asked;
  run_.progress_.setTotal(identity.size);
  if (identity.size) {
    run_.progress_.setCreatingFile(true);
    try {
      run_.file_->allocate(*identity.size);  // a full disk shows now, not after hours
    } catch (const IoError& e) {
      run_.progress_.setCreatingFile(false);
      code = failCodeOf(e);
      return Judgement::fatal;
    }
    run_.progress_.setCreatingFile(false);
  }
  attempt_.confirmed = true;
  run_.workChanged();
  return Judgement::accept;
}

bool DownloadConnection::onData(const std::uint8_t* data, std::size_t size) {
  run_.progress_.addReceived(size);
  std::uint64_t claimed = 0;
  bool cutShort = false;
  {
    std::lock_guard lock(run_.mutex_);
    if (!segment_) return false;
    SegmentTable& table = *attempt_.table;
    // Claimed at once, so that no split lands in bytes this connection already has.
    claimed = table.claim(*segment_, size);
    attempt_.pace.received(id_, size, Clock::now());
    // The piece ends before what the running request asked for: what follows is another's.
    const std::uint64_t askedEnd = std::min(request_.last ? *request_.last + 1 : SegmentTable::kUnknownEnd,
                                            attempt_.identity->size.value_or(SegmentTable::kUnknownEnd));
    cutShort = claimed < size || (table.unclaimed(*segment_) == 0 && table.segment(*segment_).end < askedEnd);
  }
  const auto now = Clock::now();
  if (buffered_ == 0) bufferSince_ = now;
  for (std::size_t left = static_cast<std::size_t>(claimed); left > 0;) {
    const std::size_t n = std::min(left, buffer_.size() - buffered_);
    std::memcpy(buffer_.data() + buffered_, data, n);
    buffered_ += n;
    data += n;
    left -= n;
    if (buffered_ == buffer_.size() && !writeBuffered()) return false;
  }
  // A slow transfer fills its buffer late: bytes held back from the disk are bytes the journal
  // cannot record, and a crash would fetch them again.
  if (buffered_ > 0 && now - bufferSince_ >= run_.settings_.checkpointInterval / 4 && !writeBuffered()) return false;
  return !cutShort;
}

bool DownloadConnection::writeBuffered() {
  if (buffered_ == 0) return true;
  try {
    run_.file_->writeAt(bufferOffset_, buffer_.data(), buffered_);
  } catch (const IoError& e) {
    std::lock_guard lock(run_.mutex_);
    run_.endAttempt(failCodeOf(e));
    buffered_ = 0;
    return false;
  }
  bufferOffset_ += buffered_;
  buffered_ = 0;
  std::lock_guard lock(run_.mutex_);
  attempt_.table->commit(*segment_, bufferOffset_);
  run_.prefixMoved();
  run_.progress_.setDone(attempt_.table->doneBytes());
  // The last byte is in: a request still out (a guess beyond the end) must not hold it up.
  const Segment& piece = attempt_.table->segment(*segment_);
  if (piece.next == piece.end && attempt_.table->complete()) run_.cancel_->cancel();
  return true;
}

DownloadConnection::Next DownloadConnection::afterFetch(const FetchResult& result) {
  if (run_.cancel_->cancelled() || attempt_.fatal != FailCode::none || attempt_.restartWanted) return Next::quit;
  if (result.end == FetchEnd::malformed) transientCode_ = FailCode::malformed;
  // A guess left without a piece waits for the opener's answer (or takes other work) at once.
  if (!segment_) return attempt_.identity || (guessing_ && !opener()) ? Next::moreWork : Next::retry;
  SegmentTable& table = *attempt_.table;
  if (table.segment(*segment_).end == SegmentTable::kUnknownEnd && headAccepted_ && result.end == FetchEnd::finished) {
    table.closeAtNext(*segment_);  // a body of unknown length ended cleanly: that was all of it
    attempt_.identity->size = table.segment(*segment_).end;
    run_.progress_.setTotal(attempt_.identity->size);
  }
  const Segment& piece = table.segment(*segment_);
  if (piece.next == piece.end) {
    table.release(*segment_);
    segment_.reset();
    run_.workChanged();
    return Next::moreWork;
  }
  return Next::retry;
}

bool DownloadConnection::progressed() {
  if (!segment_) return false;
  const std::uint64_t next = attempt_.table->segment(*segment_).next;
  if (next <= furthest_) return false;
  furthest_ = next;
  return true;
}

void DownloadConnection::giveUp() {
  if (segment_) {
    attempt_.table->release(*segment_);  // another connection may still finish it
    segment_.reset();
    run_.workChanged();
  }
  attempt_.lastTransient = transientCode_;
}

}  // namespace starsail::engine
