// A finished WIM or ESD download on its way to the modern reinstall: its description read, the
// edition chosen, the checks made; then the reinstall routine takes it.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "envcheck/modern_facts.h"
#include "modern/modern_preflight.h"
#include "wim/wim_description.h"

namespace starsail {

// Everything the reinstall of a modern image needs, checked.
struct ModernHandOver {
  std::string imagePath;
  wim::WimDescription description;
  int editionIndex = 0;       // the chosen image, from 1 (DISM's /Index)
  ModernFacts facts;          // firmware, ESP, recovery environment, BitLocker, processor
  ModernTarget target;        // the target drive and its free space
  ModernPreflight preflight;  // every check passed; its list for the confirmation
  std::string activePartition;  // the check's active partition ("C:", ":" without a letter, or empty)
  std::string imageSha256;      // the published digest the download was checked against; empty: unchecked
  std::string confirmationNote; // added to the confirmation (an image that could not be checked)
  const wim::WimImage& edition() const { return *description.image(editionIndex); }
};

// What a checked modern image is handed to. Replaceable (the reinstall installs itself here,
// tests record the hand-over).
using ModernReinstall = std::function<void(const ModernHandOver&)>;
void setModernReinstall(ModernReinstall routine);

// Reads the image's description, asks for the edition (the running Windows' edition first),
// checks it against the machine and hands it on. Every refusal is shown with what to do and
// logged; true when the image was handed on. Runs on the user-interface thread.
// `activePartition`, `imageSha256` and `note` are handed on as they are.
bool handOverModernImage(std::string_view imagePath, char targetDrive, std::string_view activePartition = {},
                         std::string_view imageSha256 = {}, std::string_view note = {});

}  // namespace starsail
