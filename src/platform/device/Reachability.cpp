#include "platform/device/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>

namespace cantoss::device {

namespace {

// -1: no override; otherwise the NetworkReachability value.
std::atomic<int> gOverride{-1};

// An IPv6 link-local address (fe80::/10) is configured on any cable that is plugged in,
// with or without a way out; it does not make the device reachable.
bool LinkLocal6(const sockaddr* address) {
  const auto* a6 = reinterpret_cast<const sockaddr_in6*>(address);
  return a6->sin6_addr.s6_addr[0] == 0xfe && (a6->sin6_addr.s6_addr[1] & 0xc0) == 0x80;
}

}  // namespace

NetworkReachability InternetReachability() {
  if (const int forced = gOverride.load(std::memory_order_relaxed); forced >= 0) {
    return static_cast<NetworkReachability>(forced);
  }
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool reachable = false;
  for (const ifaddrs* i = list; i != nullptr && !reachable; i = i->ifa_next) {
    if (i->ifa_addr == nullptr) continue;
    const unsigned flags = i->ifa_flags;
    if ((flags & IFF_LOOPBACK) != 0 || (flags & IFF_UP) == 0 || (flags & IFF_RUNNING) == 0) continue;
    const int family = i->ifa_addr->sa_family;
    reachable = family == AF_INET || (family == AF_INET6 && !LinkLocal6(i->ifa_addr));
  }
  freeifaddrs(list);
  return reachable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void SetReachabilityOverride(std::optional<NetworkReachability> reachability) {
  gOverride.store(reachability ? static_cast<int>(*reachability) : -1, std::memory_order_relaxed);
}

}  // namespace cantoss::device
