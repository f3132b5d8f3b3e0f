// Whether the program's servers can be reached.
#pragma once

namespace starsail {

// Pings the connectivity host; any reply counts, a reply under one millisecond too (a fast
// LAN or loopback). Many networks drop ICMP, so when no reply comes the catalogue server is
// asked over HTTP, and an answer within the same time-out counts as well. Pending window
// messages are processed once first.
bool isNetworkReachable(int timeoutMs = 2000);

}  // namespace starsail
