// The ICMP echo of the network check.
#pragma once
#include <string_view>

namespace starsail {

// Resolves the host, sends one ICMP echo request and waits up to timeoutMs for the reply.
// The reply time in milliseconds (0 for a reply faster than one millisecond), or -1 when the
// host cannot be resolved or no reply came.
int pingMilliseconds(std::string_view host, int timeoutMs);

}  // namespace starsail
