/*
 * Asks for the sharing link at the click and passes the reply straight on.
 */
#include "app/share_handler.h"

#include "catalogue/server_link.h"
#include "catalogue/server_text.h"
#include "catalogue/update_check.h"

namespace starsail {

void onShareClicked() { openServerLink(fetchServerText(sharePath)); }

}  // namespace starsail
