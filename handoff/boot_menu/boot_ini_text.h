// What the hand-off changes in boot.ini, on its bytes (code page 936).
#pragma once
#include <string>
#include <string_view>

namespace starsail {

// The loader's key in [operating systems]; NTLDR reads "c:" as its own partition, whatever
// letter Windows gives that partition.
inline constexpr std::string_view loaderKey = "c:\\smldr";

// boot.ini as it was before our entry, beside it at the root of the boot partition: the DOS
// side copies every NAME.dna there back over NAME before it runs Ghost.
inline constexpr std::string_view bootIniRestoreName = "boot.ini.dna";

// The boot.ini text with timeout=2 and default=c:\smldr under [boot loader] and the line
// c:\smldr="<title>" under [operating systems], written as WritePrivateProfileString would.
std::string withLoaderEntry(std::string_view bootIni, std::string_view entryTitle);

// True when [boot loader] names our loader as the default.
bool defaultsToLoader(std::string_view bootIni);

}  // namespace starsail
