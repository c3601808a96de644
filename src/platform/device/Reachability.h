#pragma once
// Network reachability as the operating system sees it, without sending a byte: the device
// counts as reachable when some interface other than loopback is up, running and holds an
// address (getifaddrs). That is what the ads facade and its availability condition ask; it
// says nothing about whether a given server answers.
//
// A desktop has no carrier network: reachable means ReachableViaLocalAreaNetwork. One call
// costs a netlink round trip, some tens of microseconds: ask where it is needed, not every
// frame. Safe from any thread.
#include <optional>

namespace cantoss::device {

enum class NetworkReachability {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2,
};

NetworkReachability InternetReachability();

// Tests and the offline checks of the game answer for the system while an override is set;
// nullopt asks the system again.
void SetReachabilityOverride(std::optional<NetworkReachability> reachability);

}  // namespace cantoss::device
