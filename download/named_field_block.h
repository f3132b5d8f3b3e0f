// A block of memory laid out as a packed sequence of named fields that can be read and written
// by name. The download engine's two task records are built in one each.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace starsail {

class NamedFieldBlock {
 public:
  using Bytes = std::vector<std::uint8_t>;

  NamedFieldBlock() = default;
  NamedFieldBlock(const NamedFieldBlock& other);
  NamedFieldBlock& operator=(const NamedFieldBlock& other);
  NamedFieldBlock(NamedFieldBlock&& other) noexcept;
  NamedFieldBlock& operator=(NamedFieldBlock&& other) noexcept;
  ~NamedFieldBlock() = default;

  // Releases any previous block, stores the settings and allocates a zero-filled block of
  // initialSize bytes. Returns the block, or null when it cannot be had.
  std::uint8_t* create(std::uint32_t alignment = 1, std::uint8_t fillByte = 0xCC,
                       std::uint32_t initialSize = 1024, std::uint32_t growthStep = 1024);
  // Used size 0, no fields, no block.
  void release();

  // Appends a field of `size` bytes at the used size, followed by fill bytes up to the
  // alignment. The first min(length, size) bytes of initialValue are written into it; an empty
  // initialValue leaves the field zero. False when a field of that name (by CRC-32) exists, or
  // when the block cannot grow.
  bool addField(std::string_view name, std::uint32_t size, std::span<const std::uint8_t> initialValue = {});
  // 1-based index of the field whose name has the CRC-32 of `name`; 0 when none.
  std::size_t findField(std::string_view name) const;
  // A copy of the field's bytes; empty for an unknown name.
  Bytes getField(std::string_view name) const;
  // Copies the first min(length, size) bytes of value to the field's start; the rest of the
  // field keeps its bytes. False for an unknown name.
  bool setField(std::string_view name, std::span<const std::uint8_t> value);

  std::uint32_t usedSize() const { return used_; }
  std::uint32_t capacity() const { return capacity_; }
  std::uint8_t* data() { return block_.get(); }
  const std::uint8_t* data() const { return block_.get(); }

  std::uint32_t alignment() const { return alignment_; }
  std::uint8_t fillByte() const { return fillByte_; }
  std::uint32_t growthStep() const { return growthStep_; }

 private:
  struct Field {
    std::string name;
    std::uint32_t offset;
    std::uint32_t size;
    std::uint32_t nameCrc;
  };
  struct FreeBlock {
    void operator()(std::uint8_t* p) const { std::free(p); }
  };

  const Field* fieldNamed(std::string_view name) const;
  bool growTo(std::uint64_t needed);

  std::unique_ptr<std::uint8_t, FreeBlock> block_;
  std::vector<Field> fields_;
  std::uint32_t used_ = 0;
  std::uint32_t capacity_ = 0;
  std::uint32_t alignment_ = 1;
  std::uint32_t growthStep_ = 1024;
  std::uint8_t fillByte_ = 0xCC;
};

}  // namespace starsail
