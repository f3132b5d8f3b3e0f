#include "engine/core/download_connection.h"

#include <algorithm>
#include <cstring>

namespace starsail::engine {
namespace {

constexpr std::size_t kBufferSize = 512 * 1024;

TransportSettings transportSettingsOf(const Settings& settings) {
  return TransportSettings{settings.connectTimeout, settings.stallTimeout, 10};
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

DownloadConnection::DownloadConnection(DownloadRun& run, int id)
    : run_(run), attempt_(run.attempt_), id_(id), session_(transportSettingsOf(run.settings_)), buffer_(kBufferSize) {}

void DownloadConnection::run() {
  unsigned failures = 0;
  while (prepareRequest()) {
    const FetchResult result = session_.fetch(request_, *this, *run_.cancel_);
    if (headAccepted_) {
      writeBuffered();  // what arrived before a drop is good data: keep it
      run_.progress_.transferringAdded(-1);
    }
    std::unique_lock lock(run_.mutex_);
    const Next next = afterFetch(result);
    if (next == Next::quit) break;
    if (next == Next::moreWork) {
      failures = 0;
      continue;
    }
    failures = committed_ > 0 ? 1 : failures + 1;
    if (failures > run_.settings_.maxRetries) {
      giveUp();
      break;
    }
    lock.unlock();
    if (run_.cancel_->waitFor(backoff(run_.settings_, failures))) break;
  }
  std::lock_guard lock(run_.mutex_);
  if (segment_) attempt_.table->release(*segment_);
}

bool DownloadConnection::prepareRequest() {
  std::lock_guard lock(run_.mutex_);
  if (run_.cancel_->cancelled() || attempt_.fatal != FailCode::none || attempt_.restartWanted) return false;
  request_ = FetchRequest{run_.request_.url, run_.request_.referer, run_.request_.cookies, std::nullopt, std::nullopt};
  headAccepted_ = false;
  segmentEnded_ = false;
  committed_ = 0;
  buffered_ = 0;
  transientCode_ = FailCode::network;
  if (!attempt_.identity) {
    // The first request of a new download: everything, ranged if the server can.
    if (!attempt_.rangeRefused) request_.first = 0;
    return true;
  }
  SegmentTable& table = *attempt_.table;
  if (!segment_) segment_ = table.assign(id_, run_.settings_.minSegment);
  if (!segment_) return false;
  if (attempt_.ranges) {
    const Segment& piece = table.segment(*segment_);
    request_.first = piece.next;
    request_.last = piece.end - 1;
  } else {
    table.rewind(*segment_);  // a server without ranges sends everything again
    run_.progress_.setDone(table.doneBytes());
  }
  return true;
}

bool DownloadConnection::onHead(const HttpHead& head) {
  std::lock_guard lock(run_.mutex_);
  if (run_.cancel_->cancelled()) return false;
  FailCode code = FailCode::none;
  switch (judge(head, code)) {
    case Judgement::accept:
      headAccepted_ = true;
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
  }
  return false;
}

DownloadConnection::Judgement DownloadConnection::judge(const HttpHead& head, FailCode& code) {
  const int status = head.status;
  if (status == 416) {
    // A first request from byte 0 refused: the file is empty (or the server dislikes ranges);
    // ask again without a range. Later, the file has shrunk: it is another file.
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
    run_.changed_.notify_all();
  }
  return Judgement::accept;
}

DownloadConnection::Judgement DownloadConnection::judgeFirstAnswer(const HttpHead& head, FailCode& code) {
  if (head.status == 206 && (!head.contentRange || head.contentRange->first != 0)) {
    code = FailCode::badResponse;
    return Judgement::retry;
  }
  const ResourceIdentity identity = identityOf(head);
  attempt_.identity = identity;
  attempt_.ranges = head.status == 206 && identity.size.has_value();
  attempt_.table = SegmentTable::whole(identity.size.value_or(SegmentTable::kUnknownEnd));
  segment_ = attempt_.table->assign(id_, run_.settings_.minSegment);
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
  run_.changed_.notify_all();
  return Judgement::accept;
}

bool DownloadConnection::onData(const std::uint8_t* data, std::size_t size) {
  run_.progress_.addReceived(size);
  while (size > 0) {
    const std::size_t n = std::min(size, buffer_.size() - buffered_);
    std::memcpy(buffer_.data() + buffered_, data, n);
    buffered_ += n;
    data += n;
    size -= n;
    if (buffered_ == buffer_.size() && !writeBuffered()) return false;
  }
  return true;
}

bool DownloadConnection::writeBuffered() {
  if (buffered_ == 0 || !segment_) return !segmentEnded_;
  std::uint64_t offset = 0;
  std::uint64_t allowed = 0;
  {
    std::lock_guard lock(run_.mutex_);
    offset = attempt_.table->segment(*segment_).next;
    allowed = attempt_.table->reserve(*segment_, buffered_);
  }
  if (allowed > 0) {
    try {
      run_.file_->writeAt(offset, buffer_.data(), static_cast<std::size_t>(allowed));
    } catch (const IoError& e) {
      std::lock_guard lock(run_.mutex_);
      run_.endAttempt(failCodeOf(e));
      buffered_ = 0;
      return false;
    }
    std::lock_guard lock(run_.mutex_);
    attempt_.table->commit(*segment_);
    committed_ += allowed;
    run_.progress_.setDone(attempt_.table->doneBytes());
  }
  // Bytes past the piece's end belong to a piece another connection took over.
  if (allowed < buffered_) segmentEnded_ = true;
  buffered_ = 0;
  return !segmentEnded_;
}

DownloadConnection::Next DownloadConnection::afterFetch(const FetchResult& result) {
  if (run_.cancel_->cancelled() || attempt_.fatal != FailCode::none || attempt_.restartWanted) return Next::quit;
  if (!segment_) return attempt_.identity ? Next::moreWork : Next::retry;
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
    return Next::moreWork;
  }
  return Next::retry;
}

void DownloadConnection::giveUp() {
  if (segment_) {
    attempt_.table->release(*segment_);  // another connection may still finish it
    segment_.reset();
  }
  attempt_.lastTransient = transientCode_;
}

}  // namespace starsail::engine
