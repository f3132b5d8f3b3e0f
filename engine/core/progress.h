// A running download's figures, updated by its connections and read by status queries.
#pragma once
#include <cstdint>
#include <mutex>
#include <optional>

#include "engine/core/speed_meter.h"

namespace starsail::engine {

struct ProgressView {
  std::optional<std::uint64_t> totalSize;
  std::uint64_t done = 0;           // bytes on disk
  std::uint64_t bytesPerSecond = 0;
  int connections = 0;              // connections the download runs
  int transferring = 0;             // of those, receiving data now
  bool confirmed = false;           // the server answered the first request
  bool creatingFile = false;
};

class Progress {
 public:
  // A new attempt: nothing known, the speed measured from now.
  void restart();
  void setTotal(std::optional<std::uint64_t> total);
  void setDone(std::uint64_t done);
  void addReceived(std::uint64_t bytes);
  void connectionAdded(int delta);
  void transferringAdded(int delta);
  void setConfirmed(bool confirmed);
  void setCreatingFile(bool creating);
  ProgressView view() const;

 private:
  mutable std::mutex mutex_;
  ProgressView figures_;
  SpeedMeter speed_;
};

}  // namespace starsail::engine

namespace starsail::engine {

// The fraction done for display. It reaches 1.0 only for a complete download: a float
// rounds (size - 1) / size up to 1.0 for sizes above 16 MiB, and callers act on 1.0.
float fractionDone(std::uint64_t done, std::optional<std::uint64_t> total, bool complete);

}  // namespace starsail::engine
