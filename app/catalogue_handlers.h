// The catalogue pages of mainWindow: the loaders of the three lists (the system list loads with
// the environment check, and again from its page's "重新加载"), and the item clicks.
#pragma once

namespace starsail {

void loadSystemCatalogue();
void loadSoftwareCatalogue();
void loadToolCatalogue();

// Event 2 of the system list: the button of an item (element 7) stores the item's key in
// selectedSystem, moves the wizard to the download step and starts the download.
void onSystemItemClicked(int item, int element);
// Event 2 of the software and tool lists: the button opens the item's link.
void onSoftwareItemClicked(int item, int element);
void onToolItemClicked(int item, int element);

// Toolbar buttons 4 and 5: the page, and a load on a thread of its own when the list is empty
// and the connectivity probe succeeded; an empty list without the server says so instead.
void openSoftwarePage();
void openToolPage();

void installCatalogueHandlers();

}  // namespace starsail
