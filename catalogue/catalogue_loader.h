// Loading a catalogue list from the server into its icon list box.
#pragma once
#include "catalogue/catalogue_lists.h"
#include "platform/kit/control.h"

#include <string>

namespace starsail {

// The controls a load fills: the icon list box and the status button of the status bar; and
// the page's notice and its "重新加载" button, shown in the list's place while it stays empty
// (a view without them shows the empty list as it is).
struct CatalogueView {
  kit::Control list;
  kit::Control status;
  kit::Control emptyNotice;
  kit::Control retry;
};

// Why a list stayed empty.
enum class EmptyReason {
  noServer,     // the server gave no answer
  nothingRead,  // it answered, but with no well-formed record
};

// The notice's words for a list that stayed empty.
std::string emptyListText(CatalogueKind kind, EmptyReason why);

// Hides the list and shows the notice with its button instead; the button loads the list again.
void showEmptyList(CatalogueKind kind, CatalogueView view, EmptyReason why);

// Picture requests in flight at once while a list loads.
inline constexpr int defaultPictureFetches = 6;

// Fetches the list (within its bounds), shows the loading text, and adds one item per record
// in list order until the end, then writes "状态：就绪"; or until the first record without eight
// fields, which shows the failure message and leaves the loading text on. An unreachable server
// or an empty file adds nothing and ends with "状态：就绪". A list left empty gives way to the
// page's notice (showEmptyList); a load that starts puts the list back. Only then are the pictures fetched,
// `pictureFetches` at a time, each put on its item as it arrives (a missing one costs one
// failed request); the call returns once all have arrived. A load of a list that is already
// loading returns at once; false then, true otherwise.
bool loadCatalogue(CatalogueKind kind, CatalogueView view, int pictureFetches = defaultPictureFetches);

// A click on element 7 of a software or tool item opens the item's link (element 8) when it
// is a web link; other elements do nothing.
void openCatalogueItemLink(kit::Control list, int item, int element);

}  // namespace starsail
