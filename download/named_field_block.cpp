/*
 * Lays named fields one after another in a single heap block and finds them again by the CRC-32 of
 * their names. create sets the layout rules, addField appends at used_ and grows the block when
 * needed, and getField and setField go through fieldNamed to the recorded offset. Offsets are
 * stored because growth may move the block, which also makes the pointer returned by create stale.
 * used_ stays within capacity_, and where there is no block the capacity is 0.
 */
#include "download/named_field_block.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace starsail {
namespace {

std::uint32_t crcOfName(std::string_view name) {
  return static_cast<std::uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(name.data()), static_cast<uInt>(name.size())));
}

// Fill bytes needed after a field of `size` bytes to reach the next multiple of alignment.
std::uint32_t gapAfter(std::uint32_t size, std::uint32_t alignment) {
  // With alignment 4, size 6 leaves a rest of 2 and needs 2 fill bytes; size 8 needs none.
  const std::uint32_t rest = size % alignment;
  return rest == 0 ? 0 : alignment - rest;
}

}  // namespace

NamedFieldBlock::NamedFieldBlock(const NamedFieldBlock& other)
    : fields_(other.fields_),
      used_(other.used_),
      alignment_(other.alignment_),
      growthStep_(other.growthStep_),
      fillByte_(other.fillByte_) {
  if (!other.block_) return;
  block_.reset(static_cast<std::uint8_t*>(std::malloc(std::max<std::size_t>(other.capacity_, 1))));
  if (!block_) {
    // Running out of memory yields an empty object rather than field records with no bytes behind
    // them.
    release();
    return;
  }
  std::memcpy(block_.get(), other.block_.get(), other.capacity_);
  capacity_ = other.capacity_;
}

NamedFieldBlock& NamedFieldBlock::operator=(const NamedFieldBlock& other) {
  if (this != &other) {
    // The copy is finished before this object changes, so an exception while copying the field
    // list leaves it as it was.
    NamedFieldBlock copy(other);
    *this = std::move(copy);
  }
  return *this;
}

NamedFieldBlock::NamedFieldBlock(NamedFieldBlock&& other) noexcept
    : block_(std::move(other.block_)),
      fields_(std::move(other.fields_)),
      used_(std::exchange(other.used_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      alignment_(other.alignment_),
      growthStep_(other.growthStep_),
      fillByte_(other.fillByte_) {
  other.fields_.clear();
}

NamedFieldBlock& NamedFieldBlock::operator=(NamedFieldBlock&& other) noexcept {
  if (this != &other) {
    block_ = std::move(other.block_);
    fields_ = std::move(other.fields_);
    // Move assignment may leave the source vector with unspecified content; cleared, it matches a
    // used_ of 0.
    other.fields_.clear();
    used_ = std::exchange(other.used_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    alignment_ = other.alignment_;
    growthStep_ = other.growthStep_;
    fillByte_ = other.fillByte_;
  }
  return *this;
}

std::uint8_t* NamedFieldBlock::create(std::uint32_t alignment, std::uint8_t fillByte,
                                      std::uint32_t initialSize, std::uint32_t growthStep) {
  release();
  // gapAfter divides by the alignment, so 0 is raised to 1, which means no fill bytes.
  alignment_ = std::max<std::uint32_t>(alignment, 1);
  fillByte_ = fillByte;
  growthStep_ = growthStep;
  // At least one byte is requested, because calloc may return null for size 0 and that would look
  // like a failure. capacity_ still records the size asked for.
  block_.reset(static_cast<std::uint8_t*>(std::calloc(std::max<std::size_t>(initialSize, 1), 1)));
  capacity_ = block_ ? initialSize : 0;
  return block_.get();
}

void NamedFieldBlock::release() {
  used_ = 0;
  fields_.clear();
  block_.reset();
  capacity_ = 0;
}

// Grows the block in growth steps (or straight to `needed` when the step is 0) and zero-fills
// the new part.
bool NamedFieldBlock::growTo(std::uint64_t needed) {
  if (block_ && needed <= capacity_) return true;
  std::uint64_t target = capacity_;
  if (growthStep_ == 0) {
    target = needed;
  } else {
    // Rounds up to whole steps: capacity 16, step 16 and 40 needed give (24 + 15) / 16 = 2 steps,
    // so 48. The subtraction cannot wrap, as needed is above the capacity here or the capacity is
    // 0.
    const std::uint64_t steps = (needed - target + growthStep_ - 1) / growthStep_;
    target += steps * growthStep_;
  }
  if (target > std::numeric_limits<std::uint32_t>::max()) return false;
  // On failure realloc leaves the old block alone and block_ still owns it. On success the old
  // pointer is dead, so block_ gives it up without freeing it before taking the new one.
  auto* grown = static_cast<std::uint8_t*>(std::realloc(block_.get(), std::max<std::size_t>(target, 1)));
  if (!grown) return false;
  (void)block_.release();
  block_.reset(grown);
  // realloc leaves the added bytes undefined, while addField writes nothing behind a short initial
  // value and so depends on these zeros.
  std::memset(grown + capacity_, 0, static_cast<std::size_t>(target - capacity_));
  capacity_ = static_cast<std::uint32_t>(target);
  return true;
}

bool NamedFieldBlock::addField(std::string_view name, std::uint32_t size,
                               std::span<const std::uint8_t> initialValue) {
  // Refusing a known CRC keeps the CRCs in fields_ unique, which matters because lookups compare
  // nothing else.
  if (findField(name) != 0) return false;
  const std::uint32_t gap = gapAfter(size, alignment_);
  // The fill bytes are part of the layout too: room is made for them as well as the field.
  const std::uint64_t end = std::uint64_t{used_} + size + gap;
  // The sum is 64 bits wide, so it cannot wrap before this test, and a refusal leaves the fields
  // and used_ unchanged.
  if (end > std::numeric_limits<std::uint32_t>::max() || !growTo(end)) return false;

  fields_.push_back(Field{std::string(name), used_, size, crcOfName(name)});
  std::uint8_t* field = block_.get() + used_;
  const std::size_t valueBytes = std::min<std::size_t>(initialValue.size(), size);
  if (valueBytes > 0) std::memcpy(field, initialValue.data(), valueBytes);
  std::memset(field + size, fillByte_, gap);
  used_ = static_cast<std::uint32_t>(end);
  return true;
}

std::size_t NamedFieldBlock::findField(std::string_view name) const {
  const std::uint32_t crc = crcOfName(name);
  const auto found = std::find_if(fields_.begin(), fields_.end(),
                                  [crc](const Field& f) { return f.nameCrc == crc; });
  // Positions count from 1, so 0 is free to mean not found.
  return found == fields_.end() ? 0 : static_cast<std::size_t>(found - fields_.begin()) + 1;
}

const NamedFieldBlock::Field* NamedFieldBlock::fieldNamed(std::string_view name) const {
  const std::size_t index = findField(name);
  // The pointer leads into fields_, so a later addField may invalidate it.
  return index == 0 || !block_ ? nullptr : &fields_[index - 1];
}

NamedFieldBlock::Bytes NamedFieldBlock::getField(std::string_view name) const {
  const Field* field = fieldNamed(name);
  if (!field) return {};
  const std::uint8_t* start = block_.get() + field->offset;
  return Bytes(start, start + field->size);
}

bool NamedFieldBlock::setField(std::string_view name, std::span<const std::uint8_t> value) {
  const Field* field = fieldNamed(name);
  if (!field) return false;
  // A longer value is cut off at the field's end, which keeps the neighbouring bytes intact. A
  // shorter one replaces the leading bytes and leaves the rest as it was.
  const std::size_t valueBytes = std::min<std::size_t>(value.size(), field->size);
  if (valueBytes > 0) std::memcpy(block_.get() + field->offset, value.data(), valueBytes);
  return true;
}

}  // namespace starsail
