// Paths of the backup page: the folder of a path and the default name of a new backup image.
#pragma once
#include <string>
#include <string_view>

#include "platform/system.h"

namespace starsail {

// The path up to and including its last backslash; empty when it has none.
std::string folderOfPath(std::string_view path);

// imageStoreRoot and "StarSail_Bak_" + hhmmss + ".GHO" joined by exactly one backslash
// ("D:\" at 09:05:07 gives "D:\StarSail_Bak_090507.GHO"; an empty root gives "\StarSail_...").
std::string defaultBackupPath(std::string_view imageStoreRoot, const LocalTime& now);

}  // namespace starsail
