// 一键分享: the link the server publishes for sharing.
#pragma once

namespace starsail {

// Fetches share.txt and opens it when it is a web link; nothing otherwise.
void onShareClicked();

}  // namespace starsail
