#pragma once
// Whether the game can reach a network, asked every frame by the ad code.
#include <functional>
#include <optional>

struct sockaddr;

namespace dl {

enum class Reachability { NotReachable, ReachableViaLocalAreaNetwork };

// True when an interface with these flags and address counts as a network: up, running, not the
// loopback, and holding an address.
bool interface_counts_as_network(unsigned flags, const sockaddr* address);

// Looks through the system's interfaces (getifaddrs); false when they cannot be listed.
bool any_network_interface_up();

class NetworkStatus {
public:
    using Probe = std::function<bool()>;
    // Seconds on a steady clock; injected so tests control when the cached answer expires.
    using Clock = std::function<double()>;

    // Listing interfaces costs a system call per interface; once per two seconds is plenty.
    static constexpr double probe_interval_seconds = 2.0;

    NetworkStatus();  // the system's interfaces and the steady clock
    NetworkStatus(Probe probe, Clock clock);

    // --online (true) / --offline (false); nullopt goes back to asking the system.
    void set_override(std::optional<bool> online);
    std::optional<bool> override_state() const { return override_; }

    Reachability reachability();
    bool online() { return reachability() != Reachability::NotReachable; }

    // Makes the next reachability() probe again regardless of the cache.
    void invalidate() { cached_ = std::nullopt; }

private:
    Probe probe_;
    Clock clock_;
    std::optional<bool> override_;
    std::optional<bool> cached_;
    double probed_at_ = 0;
};

// The process-wide status the game and the command line share.
NetworkStatus& network();

}  // namespace dl
