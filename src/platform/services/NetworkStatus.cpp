/*
 * Judges from the system's network interfaces whether the device is on a network, and caches the
 * answer between probes. An interface that is up does not prove that the internet can be reached.
 */
#include "services/NetworkStatus.h"

#include <chrono>

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace dl {

bool interface_counts_as_network(unsigned flags, const sockaddr* address) {
    // getifaddrs() may list interfaces that have no address.
    if (address == nullptr) return false;
    if ((flags & IFF_UP) == 0 || (flags & IFF_RUNNING) == 0) return false;
    return (flags & IFF_LOOPBACK) == 0;
}

bool any_network_interface_up() {
    ifaddrs* list = nullptr;
    // A failed query counts as offline, and there is no list to free.
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (const ifaddrs* it = list; it != nullptr && !found; it = it->ifa_next) {
        found = interface_counts_as_network(it->ifa_flags, it->ifa_addr);
    }
    freeifaddrs(list);
    return found;
}

namespace {
double steady_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

NetworkStatus::NetworkStatus() : NetworkStatus(any_network_interface_up, steady_seconds) {}

NetworkStatus::NetworkStatus(Probe probe, Clock clock)
    : probe_(std::move(probe)), clock_(std::move(clock)) {
    // An empty function falls back to the real one, since calling it would throw.
    if (!probe_) probe_ = any_network_interface_up;
    if (!clock_) clock_ = steady_seconds;
}

void NetworkStatus::set_override(std::optional<bool> online) { override_ = online; }

Reachability NetworkStatus::reachability() {
    auto as_reachability = [](bool up) {
        return up ? Reachability::ReachableViaLocalAreaNetwork : Reachability::NotReachable;
    };
    // The override leaves the cache alone, so once it is lifted an answer that is still fresh is
    // used again.
    if (override_) return as_reachability(*override_);
    const double now = clock_();
    // A clock that went backwards (an injected one being reset) also forces a fresh probe.
    if (!cached_ || now - probed_at_ >= probe_interval_seconds || now < probed_at_) {
        cached_ = probe_();
        probed_at_ = now;
    }
    return as_reachability(*cached_);
}

NetworkStatus& network() {
    static NetworkStatus status;
    return status;
}

}  // namespace dl
