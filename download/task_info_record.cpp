/*
 * Lays out the engine's progress record as a packed block of named fields and gives typed access
 * to each one the program uses. build must succeed before the accessors have fields to work on.
 * They find a field by its name in the table, so the table's names, sizes and order and the
 * accessors' types have to change together.
 */
#include "download/task_info_record.h"

#include <array>

#include "download/named_field_block_codec.h"

namespace starsail {
namespace {

// One row of the layout: the name the accessors look up and the field's width in bytes.
struct FieldSpec {
  std::string_view name;
  std::uint32_t size;
};
// The record's fields in layout order. bIsOriginUsable is one byte, so fHashPercent and every
// field after it sit at odd offsets.
constexpr std::array<FieldSpec, 28> fields{{
    {"stat", 4},           {"fail_code", 4},      {"szFilename", 520},     {"szReserved0", 520},
    {"nTotalSize", 8},     {"nTotalDownload", 8}, {"fPercent", 4},         {"nReserved0", 4},
    {"nSrcTotal", 4},      {"nSrcUsing", 4},      {"nReserved1", 4},       {"nReserved2", 4},
    {"nReserved3", 4},     {"nReserved4", 4},     {"nReserved5", 8},       {"nDonationP2P", 8},
    {"nReserved6", 8},     {"nDonationOrgin", 8}, {"nDonationP2S", 8},     {"nReserved7", 8},
    {"nReserved8", 8},     {"nSpeed", 4},         {"nSpeedP2S", 4},        {"nSpeedP2P", 4},
    {"bIsOriginUsable", 1}, {"fHashPercent", 4},  {"IsCreatingFile", 4},   {"reserved", 256},
}};

// The same value as TaskInfoRecord::statePaused, so a record not yet filled reads as neither
// complete nor cancelled.
constexpr std::int32_t statBeforeFirstQuery = 2;

}  // namespace

using field_codec::readNumber;
using field_codec::readWideText;
using field_codec::writeNumber;
using field_codec::writeWideText;

bool TaskInfoRecord::build() {
  if (!block_.create(1, 0xCC, byteSize)) return false;
  for (const FieldSpec& f : fields) {
    // Only stat gets a value, the four bytes 02 00 00 00; the empty Bytes leaves the other fields
    // at zero.
    const auto initial = f.name == "stat" ? field_codec::littleEndianBytes(statBeforeFirstQuery)
                                          : field_codec::Bytes{};
    if (!block_.addField(f.name, f.size, initial)) {
      // A half-laid record is given up, so a false result does not leave some fields present and
      // others absent.
      block_.release();
      return false;
    }
  }
  return true;
}

// The number type must be as wide as the field in the table: 32-bit integers and float for 4
// bytes, 64-bit integers for 8.
std::int32_t TaskInfoRecord::stat() const { return readNumber<std::int32_t>(block_, "stat"); }
bool TaskInfoRecord::stat(std::int32_t value) { return writeNumber(block_, "stat", value); }
std::int32_t TaskInfoRecord::fail_code() const { return readNumber<std::int32_t>(block_, "fail_code"); }
bool TaskInfoRecord::fail_code(std::int32_t value) { return writeNumber(block_, "fail_code", value); }
// Byte counts are 64-bit, since an image can be larger than the 2 GB a signed 32-bit number holds.
std::int64_t TaskInfoRecord::nTotalSize() const { return readNumber<std::int64_t>(block_, "nTotalSize"); }
bool TaskInfoRecord::nTotalSize(std::int64_t value) { return writeNumber(block_, "nTotalSize", value); }
std::int64_t TaskInfoRecord::nTotalDownload() const { return readNumber<std::int64_t>(block_, "nTotalDownload"); }
bool TaskInfoRecord::nTotalDownload(std::int64_t value) { return writeNumber(block_, "nTotalDownload", value); }
float TaskInfoRecord::fPercent() const { return readNumber<float>(block_, "fPercent"); }
bool TaskInfoRecord::fPercent(float value) { return writeNumber(block_, "fPercent", value); }
std::int32_t TaskInfoRecord::nSrcTotal() const { return readNumber<std::int32_t>(block_, "nSrcTotal"); }
bool TaskInfoRecord::nSrcTotal(std::int32_t value) { return writeNumber(block_, "nSrcTotal", value); }
std::int32_t TaskInfoRecord::nSrcUsing() const { return readNumber<std::int32_t>(block_, "nSrcUsing"); }
bool TaskInfoRecord::nSrcUsing(std::int32_t value) { return writeNumber(block_, "nSrcUsing", value); }
std::int64_t TaskInfoRecord::nDonationP2P() const { return readNumber<std::int64_t>(block_, "nDonationP2P"); }
bool TaskInfoRecord::nDonationP2P(std::int64_t value) { return writeNumber(block_, "nDonationP2P", value); }
// The spelling has to match the table's, because the lookup goes by this text.
std::int64_t TaskInfoRecord::nDonationOrgin() const { return readNumber<std::int64_t>(block_, "nDonationOrgin"); }
bool TaskInfoRecord::nDonationOrgin(std::int64_t value) { return writeNumber(block_, "nDonationOrgin", value); }
std::int64_t TaskInfoRecord::nDonationP2S() const { return readNumber<std::int64_t>(block_, "nDonationP2S"); }
bool TaskInfoRecord::nDonationP2S(std::int64_t value) { return writeNumber(block_, "nDonationP2S", value); }
std::int32_t TaskInfoRecord::nSpeed() const { return readNumber<std::int32_t>(block_, "nSpeed"); }
bool TaskInfoRecord::nSpeed(std::int32_t value) { return writeNumber(block_, "nSpeed", value); }
std::int32_t TaskInfoRecord::nSpeedP2S() const { return readNumber<std::int32_t>(block_, "nSpeedP2S"); }
bool TaskInfoRecord::nSpeedP2S(std::int32_t value) { return writeNumber(block_, "nSpeedP2S", value); }
std::int32_t TaskInfoRecord::nSpeedP2P() const { return readNumber<std::int32_t>(block_, "nSpeedP2P"); }
bool TaskInfoRecord::nSpeedP2P(std::int32_t value) { return writeNumber(block_, "nSpeedP2P", value); }
// Any value but 0 in the byte reads as true, while the setter stores just 1 or 0.
bool TaskInfoRecord::bIsOriginUsable() const { return readNumber<std::uint8_t>(block_, "bIsOriginUsable") != 0; }
// The type is named outright because the conditional yields an int, which would be four bytes for
// a one-byte field.
bool TaskInfoRecord::bIsOriginUsable(bool value) { return writeNumber<std::uint8_t>(block_, "bIsOriginUsable", value ? 1 : 0); }
// Unlike bIsOriginUsable this is a four-byte field, and it is passed on as a number, not as a
// bool.
std::int32_t TaskInfoRecord::IsCreatingFile() const { return readNumber<std::int32_t>(block_, "IsCreatingFile"); }
bool TaskInfoRecord::IsCreatingFile(std::int32_t value) { return writeNumber(block_, "IsCreatingFile", value); }

// The field's 520 bytes hold 260 two-byte characters.
std::string TaskInfoRecord::szFilename() const { return readWideText(block_, "szFilename"); }
bool TaskInfoRecord::szFilename(std::string_view value) { return writeWideText(block_, "szFilename", value); }

}  // namespace starsail
