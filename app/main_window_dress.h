// The main window's pictures, main actions and links, set before it is first shown.
#pragma once

namespace starsail {

// Home page pictures, the toolbar's button pictures, and the buttons that carry a page's main
// action (start, next step, execute) in the primary colour. A picture the build lacks shows
// nothing.
void dressMainWindow();

}  // namespace starsail
