// The description of an image file on the machine, read through the platform's files.
#pragma once
#include <string_view>

#include "wim/wim_reader.h"

namespace starsail {

// Reads the header, the description and the integrity table of the file; a file that cannot
// be opened is refused as unreadable. Logs what it found or why it refused.
wim::WimReading readImageDescription(std::string_view path);

}  // namespace starsail
