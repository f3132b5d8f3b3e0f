// Sizes and interface words of the probe lines.
#include <gtest/gtest.h>

#include <cwctype>

#include "tools/probe/bus_name.h"
#include "tools/probe/size_text.h"

namespace starsail::tools {
namespace {

constexpr std::uint64_t KiB = 1024, MiB = KiB * 1024, GiB = MiB * 1024, TiB = GiB * 1024;

TEST(SizeText, BinaryUnitsWithOneDecimal) {
  struct Case {
    std::uint64_t bytes;
    const wchar_t* text;
  };
  const Case cases[] = {
      {0, L"0B"},
      {1023, L"1023B"},
      {1024, L"1.0KB"},
      {1536, L"1.5KB"},
      {100 * MiB, L"100.0MB"},
      {60 * GiB, L"60.0GB"},
      {465 * GiB + 800 * MiB, L"465.8GB"},
      {GiB - 1, L"1.0GB"},           // rounds up to 1024.0MB, which reads as the next unit
      {GiB - 60 * KiB, L"1023.9MB"},  // just below that
      {2 * TiB, L"2.0TB"},
      {~std::uint64_t{0}, L"16384.0PB"},  // the largest count does not overflow
  };
  for (const Case& c : cases) EXPECT_EQ(sizeText(c.bytes), c.text) << c.bytes;
}

TEST(BusName, NamesTheInterfacesTheProgramAndUsersTellApart) {
  struct Case {
    std::optional<int> bus;
    const wchar_t* name;
  };
  const Case cases[] = {{3, L"IDE"},   {0x0B, L"SATA"},   {7, L"USB"},       {1, L"SCSI"},   {0x11, L"NVME"},
                        {0x0A, L"SAS"}, {8, L"RAID"},      {0, L"UNKNOWN"},   {0x7F, L"UNKNOWN"}, {-1, L"UNKNOWN"},
                        {std::nullopt, L"UNKNOWN"}};
  for (const Case& c : cases) EXPECT_EQ(busName(c.bus), c.name) << (c.bus ? *c.bus : -2);
}

// The program calls the first disk IDE when "IDE" stands anywhere on its line, in any case.
TEST(BusName, OnlyAtaDisksCarryTheLettersIde) {
  for (int bus = 0; bus <= 0x80; ++bus) {
    std::wstring name = busName(bus);
    for (wchar_t& c : name) c = static_cast<wchar_t>(std::towupper(c));
    EXPECT_EQ(name.find(L"IDE") != std::wstring::npos, bus == 3) << bus << " " << std::string(name.begin(), name.end());
  }
}

}  // namespace
}  // namespace starsail::tools
