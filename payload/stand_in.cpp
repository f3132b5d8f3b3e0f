#include "payload/stand_in.h"

namespace starsail {

bool isStandIn(std::string_view bytes) { return bytes.starts_with(standInMarker); }

}  // namespace starsail
