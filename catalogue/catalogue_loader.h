// Loading a catalogue list from the server into its icon list box.
#pragma once
#include "catalogue/catalogue_lists.h"
#include "platform/kit/control.h"

namespace starsail {

// The controls a load fills: the icon list box and the status button of the status bar.
struct CatalogueView {
  kit::Control list;
  kit::Control status;
};

// Picture requests in flight at once while a list loads.
inline constexpr int defaultPictureFetches = 6;

// Fetches the list, shows the loading text, and adds one complete item per record in list
// order (each with its two pictures) until the end or the first record without eight fields,
// which shows the failure message and stops with the loading text left on. An unreachable
// server or an empty file adds nothing and ends with "状态：就绪". The pictures are fetched
// ahead with `pictureFetches` parallel requests. A load of a list that is already loading
// returns at once; false then, true otherwise.
bool loadCatalogue(CatalogueKind kind, CatalogueView view, int pictureFetches = defaultPictureFetches);

// A click on element 7 of a software or tool item opens the item's link (element 8) when it
// is a web link; other elements do nothing.
void openCatalogueItemLink(kit::Control list, int item, int element);

}  // namespace starsail
