// A download task's progress as the engine reports it (1,429 bytes, packed): what
// XL_QueryTaskInfoEx fills.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "download/named_field_block.h"

namespace starsail {

class TaskInfoRecord {
 public:
  static constexpr std::uint32_t byteSize = 1429;
  // The engine's states in `stat` that the program acts on.
  static constexpr std::int32_t stateCancelled = 1;
  static constexpr std::int32_t statePaused = 2;
  static constexpr std::int32_t stateComplete = 4;

  // Lays the record out anew with `stat` 2 (paused, what it reads before the engine fills it)
  // and every other field zero. False when the block cannot be had.
  bool build();
  void release() { block_.release(); }
  std::uint8_t* data() { return block_.data(); }
  const NamedFieldBlock& block() const { return block_; }

  // Each accessor reads its field (0 or empty before build), or, given a value, writes it and
  // tells whether it could.
  std::int32_t stat() const;
  bool stat(std::int32_t value);
  std::int32_t fail_code() const;
  bool fail_code(std::int32_t value);
  std::string szFilename() const;
  bool szFilename(std::string_view value);
  std::int64_t nTotalSize() const;
  bool nTotalSize(std::int64_t value);
  std::int64_t nTotalDownload() const;
  bool nTotalDownload(std::int64_t value);
  float fPercent() const;
  bool fPercent(float value);
  std::int32_t nSrcTotal() const;
  bool nSrcTotal(std::int32_t value);
  std::int32_t nSrcUsing() const;
  bool nSrcUsing(std::int32_t value);
  std::int64_t nDonationP2P() const;
  bool nDonationP2P(std::int64_t value);
  std::int64_t nDonationOrgin() const;
  bool nDonationOrgin(std::int64_t value);
  std::int64_t nDonationP2S() const;
  bool nDonationP2S(std::int64_t value);
  std::int32_t nSpeed() const;
  bool nSpeed(std::int32_t value);
  std::int32_t nSpeedP2S() const;
  bool nSpeedP2S(std::int32_t value);
  std::int32_t nSpeedP2P() const;
  bool nSpeedP2P(std::int32_t value);
  bool bIsOriginUsable() const;
  bool bIsOriginUsable(bool value);
  std::int32_t IsCreatingFile() const;
  bool IsCreatingFile(std::int32_t value);

 private:
  NamedFieldBlock block_;
};

}  // namespace starsail
