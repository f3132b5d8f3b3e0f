// What colour a control shows, read off the screen: a status picture is told apart by its hue.
#pragma once
#include <windows.h>

#include <string>

namespace driver {

// "green", "red", "blue" or "grey": the hue most of the control's coloured pixels have
// ("grey" when hardly any pixel is coloured).
std::string tintOf(HWND control);

}  // namespace driver
