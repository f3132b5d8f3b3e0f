/*
 * Adds the loader's entry to boot.ini text and tests whether that entry is the default, working on
 * text in memory only.
 */
#include "handoff/boot_menu/boot_ini_text.h"

#include "handoff/boot_menu/profile_text.h"
#include "util/codepage.h"

namespace starsail {

std::string withLoaderEntry(std::string_view bootIni, std::string_view entryTitle) {
  std::string text = withProfileValue(bootIni, "boot loader", "timeout", "2");
  text = withProfileValue(text, "boot loader", "default", loaderKey);
  return withProfileValue(text, "operating systems", loaderKey, "\"" + toCodePage936(entryTitle) + "\"");
}

bool defaultsToLoader(std::string_view bootIni) {
  const auto value = profileValue(bootIni, "boot loader", "default");
  if (!value || value->size() != loaderKey.size()) return false;
  for (std::size_t i = 0; i < loaderKey.size(); ++i) {
    const char c = (*value)[i];
    // Only the value's letters are folded, so loaderKey itself must stay in lower case; C:\SMLDR
    // in the file then still matches.
    if ((c >= 'A' && c <= 'Z' ? char(c + 32) : c) != loaderKey[i]) return false;
  }
  return true;
}

}  // namespace starsail
