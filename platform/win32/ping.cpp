// ICMP echo with the IP helper: one request to the host's first IPv4 address.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <iphlpapi.h>
#include <icmpapi.h>

#include <mutex>
#include <vector>

#include "platform/ping.h"
#include "platform/win32/wide.h"

namespace starsail {

namespace {

// Winsock for name resolution, started once for the life of the process.
void startWinsock() {
  // The lambda runs once even when several threads resolve names at the same moment; the others
  // wait until it has finished.
  static std::once_flag once;
  std::call_once(once, [] {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
  });
}

// The AF_INET hint limits the answer to IPv4, which is what makes the cast to sockaddr_in valid.
// On failure the address is left as it was.
bool resolveIPv4(std::string_view host, IN_ADDR& address) {
  startWinsock();
  ADDRINFOW hints{};
  hints.ai_family = AF_INET;
  ADDRINFOW* found = nullptr;
  if (GetAddrInfoW(win32::wide(host).c_str(), nullptr, &hints, &found) != 0 || !found) return false;
  address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
  FreeAddrInfoW(found);
  return true;
}

struct IcmpHandle {
  HANDLE h = IcmpCreateFile();
  ~IcmpHandle() {
    if (h != INVALID_HANDLE_VALUE) IcmpCloseHandle(h);
  }
  IcmpHandle() = default;
  IcmpHandle(const IcmpHandle&) = delete;
  IcmpHandle& operator=(const IcmpHandle&) = delete;
};

}  // namespace

// Gives the round trip in milliseconds, where 0 is a valid quick answer, and -1 for every failure.
int pingMilliseconds(std::string_view host, int timeoutMs) {
  IN_ADDR address{};
  if (host.empty() || !resolveIPv4(host, address)) return -1;
  IcmpHandle icmp;
  if (icmp.h == INVALID_HANDLE_VALUE) return -1;
  char payload[32] = "StarSail connectivity check";
  // Room for the reply structure, the 32 echoed payload bytes and the 8 bytes an ICMP error
  // message may take.
  std::vector<unsigned char> reply(sizeof(ICMP_ECHO_REPLY) + sizeof payload + 8);
  // A timeout of zero or less becomes 1 ms; cast directly, -1 would turn into 4294967295 ms.
  const DWORD replies = IcmpSendEcho(icmp.h, address.S_un.S_addr, payload, sizeof payload, nullptr, reply.data(),
                                     DWORD(reply.size()), DWORD(timeoutMs > 0 ? timeoutMs : 1));
  if (replies == 0) return -1;
  const auto* echo = reinterpret_cast<const ICMP_ECHO_REPLY*>(reply.data());
  // A reply may also report an error such as an unreachable host, so its status decides.
  return echo->Status == IP_SUCCESS ? int(echo->RoundTripTime) : -1;
}

}  // namespace starsail
