// The old system kept as Windows Setup keeps it: its five folders renamed into \Windows.old on
// the same volume (instant, nothing copied), and put back from there when the reinstall fails.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace starsail {

inline constexpr std::array<std::string_view, 5> oldSystemFolders = {
    "\\Windows", "\\Program Files", "\\Program Files (x86)", "\\ProgramData", "\\Users"};

// "\Windows.old" when that name is free on the target, else "\Windows.old.000", ".001", …;
// nothing when all are taken.
std::optional<std::string> freeOldSystemFolder(char target);

// Moves each of the five folders the target has into the old-system folder. A folder already
// there (a run cut short before) stays. Empty on success, else what failed.
std::string keepOldSystem(char target, std::string_view oldFolder);

// Puts the five back: what stands in a folder's place (the new system's half-applied tree) is
// moved aside into `discardFolder` first and removed at the end. Empty on success, else what
// failed.
std::string putOldSystemBack(char target, std::string_view oldFolder, std::string_view discardFolder);

// The image's path from its volume's root, after the old system moved: under the old-system
// folder when it lay in one of the five and that one has moved.
std::string imageAfterMove(char volume, std::string_view image, std::string_view oldFolder);

}  // namespace starsail
