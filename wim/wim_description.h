// What a WIM or ESD file says about itself: its header and the images its XML description
// lists. Read from the header and the description alone, never from the file's data.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace starsail::wim {

// Where a resource lies in the file, as its 24-byte resource header says.
struct ResourceSpan {
  std::uint64_t storedSize = 0;    // bytes in the file
  std::uint8_t flags = 0;          // resourceFlag bits
  std::uint64_t offset = 0;        // from the start of the file
  std::uint64_t originalSize = 0;  // bytes once expanded
  bool empty() const { return storedSize == 0 && offset == 0; }
};

namespace resourceFlag {
inline constexpr std::uint8_t free = 0x01, metadata = 0x02, compressed = 0x04, spanned = 0x08, solid = 0x10;
}

namespace headerFlag {
inline constexpr std::uint32_t compression = 0x2, readOnly = 0x4, spanned = 0x8, resourceOnly = 0x10,
                               metadataOnly = 0x20, writeInProgress = 0x40, reparsePointFix = 0x80,
                               xpress = 0x20000, lzx = 0x40000, lzms = 0x80000, xpressHuffman = 0x200000;
}

enum class Compression { none, xpress, lzx, lzms, unknown };

struct WimHeader {
  std::uint32_t version = 0;  // 0x10D00 for a plain WIM, 0xE00 for a solid one (most ESDs)
  std::uint32_t flags = 0;    // headerFlag bits
  std::uint32_t chunkSize = 0;
  std::array<std::uint8_t, 16> guid{};
  std::uint16_t partNumber = 0;  // from 1
  std::uint16_t totalParts = 0;
  std::uint32_t imageCount = 0;
  ResourceSpan offsetTable, xml, bootMetadata, integrity;
  std::uint32_t bootIndex = 0;  // 0: no bootable image
  Compression compression = Compression::none;
  bool solid() const { return version == 0xE00; }
};

// The table of SHA-1 digests of the file's chunks, when the file carries one.
struct IntegrityTable {
  std::uint32_t chunkSize = 0;
  std::uint32_t chunkCount = 0;
  std::uint64_t tableOffset = 0;  // where the digests begin (20 bytes each)
};

// Processor architectures as Windows numbers them in the description's <ARCH>.
enum class Architecture { unknown, x86, x64, arm, arm64, ia64 };
Architecture architectureFromCode(int code);
const char* architectureName(Architecture arch);  // "x86", "x64", "ARM", "ARM64", "IA64", "未知"

struct WindowsVersion {
  unsigned major = 0, minor = 0, build = 0, spBuild = 0, spLevel = 0;
};

struct WimImage {
  int index = 0;  // from 1, as DISM and the file number the images
  std::string name;
  std::string description;
  std::string displayName;
  std::string editionId;         // <WINDOWS><EDITIONID>: "Professional", "Core", ...
  std::string installationType;  // "Client", "Server", ...
  int archCode = -1;             // <WINDOWS><ARCH>; -1 when absent
  Architecture arch = Architecture::unknown;
  std::optional<WindowsVersion> version;
  std::vector<std::string> languages;
  std::string defaultLanguage;
  std::optional<std::uint64_t> totalBytes;  // the bytes of the applied files
};

struct WimDescription {
  std::uint64_t fileSize = 0;
  WimHeader header;
  std::optional<IntegrityTable> integrity;
  std::vector<WimImage> images;  // in index order, 1 to header.imageCount

  const WimImage* image(int index) const;
};

// Windows 11 is Windows 10.0 from build 22000 on.
bool isWindows11(const WimImage& image);

}  // namespace starsail::wim
