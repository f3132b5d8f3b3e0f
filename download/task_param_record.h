// The download engine's task parameters (26,564 bytes, packed): what XL_CreateTask reads.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "download/named_field_block.h"

namespace starsail {

class TaskParamRecord {
 public:
  static constexpr std::uint32_t byteSize = 26564;

  // Lays the record out anew from the arguments (texts are UTF-8, stored as UTF-16; an absent
  // text is empty). False, with nothing laid out, when the block cannot be had.
  bool build(std::string_view taskUrl = {}, std::string_view refUrl = {}, std::string_view cookies = {},
             std::string_view fileName = {}, std::string_view savePath = {}, bool isOnlyOriginal = false,
             bool disableAutoRename = false, bool isResume = true);
  void release() { block_.release(); }
  // The record as the engine reads it; null before build.
  std::uint8_t* data() { return block_.data(); }
  const NamedFieldBlock& block() const { return block_; }

  // Each accessor reads its field, or, given a value, writes it and tells whether it could.
  std::string szTaskUrl() const;
  bool szTaskUrl(std::string_view value);
  std::string szRefUrl() const;
  bool szRefUrl(std::string_view value);
  std::string szCookies() const;
  bool szCookies(std::string_view value);
  std::string szFilename() const;
  bool szFilename(std::string_view value);
  std::string szSavePath() const;
  bool szSavePath(std::string_view value);
  bool IsOnlyOriginal() const;
  bool IsOnlyOriginal(bool value);
  bool DisableAutoRename() const;
  bool DisableAutoRename(bool value);
  bool IsResume() const;
  bool IsResume(bool value);

 private:
  std::string text(std::string_view field) const;
  bool setText(std::string_view field, std::string_view value);
  bool flag(std::string_view field) const;
  bool setFlag(std::string_view field, bool value);

  NamedFieldBlock block_;
};

}  // namespace starsail
