/*
 * Lays out the packed record that describes a new download task to the engine. build creates the
 * block and gives every field its starting value in table order; the named accessors then read or
 * change single fields through the shared text and flag helpers. As in the progress record, fields
 * are found by name, so a name in the table and in its accessor must agree.
 */
#include "download/task_param_record.h"

#include <array>

#include "download/named_field_block_codec.h"

namespace starsail {
namespace {

using field_codec::Bytes;

// The record's fields in layout order.
struct FieldSpec {
  std::string_view name;
  // The width in bytes, not characters: 520 bytes are 260 two-byte characters.
  std::uint32_t size;
};
// The order and widths fix each offset: szTaskUrl starts at 4, szRefUrl at 4,172 and szCookies at
// 8,340. The reserved fields must stay, as they hold the later ones in place.
constexpr std::array<FieldSpec, 16> fields{{
    {"nReserved", 4},
    {"szTaskUrl", 4168},
    {"szRefUrl", 4168},
    {"szCookies", 8192},
    {"szFilename", 520},
    {"szReserved0", 520},
    {"szSavePath", 520},
    {"hReserved", 4},
    {"bReserved", 4},
    {"szReserved1", 128},
    {"szReserved2", 128},
    {"IsOnlyOriginal", 4},
    {"nReserved1", 4},
    {"DisableAutoRename", 4},
    {"IsResume", 4},
    {"reserved", 8192},
}};

// A flag fills four bytes, so true is stored as 01 00 00 00.
Bytes flagBytes(bool value) { return field_codec::littleEndianBytes<std::uint32_t>(value ? 1 : 0); }

}  // namespace

// The three flags stand side by side as plain bools, so a swapped pair at a call would still
// compile.
bool TaskParamRecord::build(std::string_view taskUrl, std::string_view refUrl, std::string_view cookies,
                            std::string_view fileName, std::string_view savePath, bool isOnlyOriginal,
                            bool disableAutoRename, bool isResume) {
  if (!block_.create(1, 0xCC, byteSize)) return false;
  // Chooses a field's starting bytes by its name; a field without a branch here gets an empty
  // value.
  auto initialValue = [&](const FieldSpec& f) -> Bytes {
    // The field's own width goes along, so the text is encoded for the space it has.
    auto textOf = [&](std::string_view value) { return field_codec::wideTextField(value, f.size); };
    if (f.name == "szTaskUrl") return textOf(taskUrl);
    if (f.name == "szRefUrl") return textOf(refUrl);
    if (f.name == "szCookies") return textOf(cookies);
    if (f.name == "szFilename") return textOf(fileName);
    if (f.name == "szSavePath") return textOf(savePath);
    if (f.name == "IsOnlyOriginal") return flagBytes(isOnlyOriginal);
    if (f.name == "DisableAutoRename") return flagBytes(disableAutoRename);
    if (f.name == "IsResume") return flagBytes(isResume);
    // A fixed value, the same for every task; no parameter sets it.
    if (f.name == "nReserved1") return field_codec::littleEndianBytes<std::uint32_t>(5);
    return {};
  };
  for (const FieldSpec& f : fields) {
    if (!block_.addField(f.name, f.size, initialValue(f))) {
      // Gives up the partly laid block, so a failed build leaves no usable-looking half record.
      block_.release();
      return false;
    }
  }
  return true;
}

std::string TaskParamRecord::text(std::string_view field) const { return field_codec::readWideText(block_, field); }
bool TaskParamRecord::setText(std::string_view field, std::string_view value) {
  return field_codec::writeWideText(block_, field, value);
}
bool TaskParamRecord::flag(std::string_view field) const {
  // Any value but 0 counts as set, though flagBytes writes just 1 or 0.
  return field_codec::readNumber<std::uint32_t>(block_, field) != 0;
}
// Goes through flagBytes like build does, so a flag changed later has the same four-byte form.
bool TaskParamRecord::setFlag(std::string_view field, bool value) { return block_.setField(field, flagBytes(value)); }

// Each pair below shares one field name: the form without an argument reads it, and the other
// writes it and returns the helper's result.
std::string TaskParamRecord::szTaskUrl() const { return text("szTaskUrl"); }
bool TaskParamRecord::szTaskUrl(std::string_view value) { return setText("szTaskUrl", value); }
std::string TaskParamRecord::szRefUrl() const { return text("szRefUrl"); }
bool TaskParamRecord::szRefUrl(std::string_view value) { return setText("szRefUrl", value); }
std::string TaskParamRecord::szCookies() const { return text("szCookies"); }
bool TaskParamRecord::szCookies(std::string_view value) { return setText("szCookies", value); }
std::string TaskParamRecord::szFilename() const { return text("szFilename"); }
bool TaskParamRecord::szFilename(std::string_view value) { return setText("szFilename", value); }
std::string TaskParamRecord::szSavePath() const { return text("szSavePath"); }
bool TaskParamRecord::szSavePath(std::string_view value) { return setText("szSavePath", value); }
bool TaskParamRecord::IsOnlyOriginal() const { return flag("IsOnlyOriginal"); }
bool TaskParamRecord::IsOnlyOriginal(bool value) { return setFlag("IsOnlyOriginal", value); }
bool TaskParamRecord::DisableAutoRename() const { return flag("DisableAutoRename"); }
bool TaskParamRecord::DisableAutoRename(bool value) { return setFlag("DisableAutoRename", value); }
bool TaskParamRecord::IsResume() const { return flag("IsResume"); }
bool TaskParamRecord::IsResume(bool value) { return setFlag("IsResume", value); }

}  // namespace starsail
