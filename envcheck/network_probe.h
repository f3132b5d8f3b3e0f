// Whether the program's servers can be reached.
#pragma once

namespace starsail {

// What the network row found.
enum class ServerReach {
  answers,      // the catalogue server answered over HTTP
  hostOnly,     // the connectivity host answers ICMP, but the catalogue service does not
  unreachable,  // neither: no network, or the host is down
};

// The network row's words when the host answers but the catalogue service does not.
inline constexpr const char* serviceDownText = "网络正常，但服务器无响应";

// Asks the catalogue server for its smallest file (the version text) within the time-out: an
// answer with 200 is the pass, whatever ICMP says (many networks drop it). Without one, one
// ping of the connectivity host tells a dead network from a host whose service is down; a
// reply under one millisecond counts (a fast LAN or loopback). Pending window messages are
// processed once first.
ServerReach probeServer(int timeoutMs = 2000);

}  // namespace starsail
