// Event numbers the kit reports to handlers.
#pragma once

namespace starsail::kit::event {

inline constexpr int click = 0;          // buttons, super buttons, radios
inline constexpr int timerTick = 1;      // timers
inline constexpr int itemClick = 2;      // icon list (item, element), toolbar (button), caption buttons (1 menu, 2 minimise, 3 close, 4 brand)
inline constexpr int labelClick = 4;     // labels and picture boxes
inline constexpr int versionClick = 5;   // super buttons
inline constexpr int menuChosen = 14;    // pop-up menu item chosen
inline constexpr int rowActivated = 15;  // report list row

inline constexpr int captionMenu = 1;
inline constexpr int captionMinimise = 2;
inline constexpr int captionClose = 3;
// The program's name and icon on the main window's banner, reported by its caption buttons.
inline constexpr int captionBrand = 4;

}  // namespace starsail::kit::event
