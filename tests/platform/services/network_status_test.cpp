/*
 * Checks when a network status asks its probe and when it answers from an override or its cache.
 * FakeSystem supplies both the probe and the clock, so a test can change the answer, move time and
 * count the probes. One test uses the real probe, and a table covers the rule for which interfaces
 * count.
 */
#include "services/NetworkStatus.h"

#include <gtest/gtest.h>

#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "kit/Cases.h"

namespace {

using dl::Reachability;

// A probe and a clock the test drives by hand.
struct FakeSystem {
    bool up = false;
    int probes = 0;
    double now = 100.0;

    dl::NetworkStatus status() {
        // Both lambdas capture this object, so the FakeSystem must outlive the status made from
        // it. Each test declares it first for that reason.
        return dl::NetworkStatus([this] { ++probes; return up; }, [this] { return now; });
    }
};

TEST(NetworkStatus, OverrideWinsWithoutProbing) {
    FakeSystem sys;
    dl::NetworkStatus status = sys.status();
    status.set_override(false);
    // The probe would now say the opposite of the override, so a wrong source shows up in the
    // answer as well as in the count.
    sys.up = true;
    EXPECT_EQ(status.reachability(), Reachability::NotReachable);
    status.set_override(true);
    sys.up = false;
    EXPECT_EQ(status.reachability(), Reachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(sys.probes, 0);
    status.set_override(std::nullopt);
    // With the override cleared and nothing cached, this is the first real probe.
    EXPECT_EQ(status.reachability(), Reachability::NotReachable);
    EXPECT_EQ(sys.probes, 1);
}

TEST(NetworkStatus, ProbesAtMostOnceInTwoSeconds) {
    FakeSystem sys;
    sys.up = true;
    dl::NetworkStatus status = sys.status();
    EXPECT_TRUE(status.online());
    EXPECT_EQ(sys.probes, 1);

    // The interface goes down; the cached answer holds until the interval is over.
    sys.up = false;
    // 119 frames of 1/60 s come to about 1.98 s, just inside the two-second interval.
    for (int frame = 0; frame < 119; ++frame) {
        sys.now += 1.0 / 60.0;
        EXPECT_TRUE(status.online()) << "frame " << frame;
    }
    EXPECT_EQ(sys.probes, 1);
    // Set directly rather than by one more frame, so rounding cannot blur the edge: at exactly the
    // interval a new probe is due.
    sys.now = 100.0 + dl::NetworkStatus::probe_interval_seconds;
    EXPECT_FALSE(status.online());
    EXPECT_EQ(sys.probes, 2);
}

TEST(NetworkStatus, InvalidateAndABackwardClockProbeAgain) {
    FakeSystem sys;
    dl::NetworkStatus status = sys.status();
    EXPECT_FALSE(status.online());
    sys.up = true;
    status.invalidate();
    EXPECT_TRUE(status.online());
    sys.up = false;
    // From 100 back to 90. If only the elapsed time were compared, the cached answer would hold
    // until the clock had caught up again.
    sys.now -= 10;
    EXPECT_FALSE(status.online());
    // One probe for the first question, one after invalidate() and one after the clock went back.
    EXPECT_EQ(sys.probes, 3);
}

TEST(NetworkStatus, SystemProbeAnswersWithoutFailing) {
    // Whatever this machine's interfaces are, the real probe and the shared status agree.
    dl::NetworkStatus status;
    const bool expected = dl::any_network_interface_up();
    EXPECT_EQ(status.online(), expected);
    dl::network().set_override(true);
    EXPECT_TRUE(dl::network().online());
    // dl::network() is shared by the whole program, so an override left here would reach later
    // tests.
    dl::network().set_override(std::nullopt);
}

struct InterfaceCase : dl::test::Named {
    // IFF_ bits as <net/if.h> defines them.
    unsigned flags;
    bool has_address;
    bool counts;
};

class InterfaceCounts : public testing::TestWithParam<InterfaceCase> {};

TEST_P(InterfaceCounts, OnlyUpRunningNonLoopbackWithAnAddress) {
    const InterfaceCase& c = GetParam();
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // A null address stands for an interface that has none.
    const sockaddr* address = c.has_address ? reinterpret_cast<const sockaddr*>(&addr) : nullptr;
    EXPECT_EQ(dl::interface_counts_as_network(c.flags, address), c.counts) << c.name;
}

// Only the first row meets every condition; each later row lacks at least one or is a loopback.
// "Cable out" is up but not running, and "down" is running but not up.
INSTANTIATE_TEST_SUITE_P(Cases, InterfaceCounts, testing::Values(
    InterfaceCase{"ethernet up", IFF_UP | IFF_RUNNING | IFF_BROADCAST, true, true},
    InterfaceCase{"up, cable out", IFF_UP | IFF_BROADCAST, true, false},
    InterfaceCase{"down", IFF_RUNNING, true, false},
    InterfaceCase{"loopback", IFF_UP | IFF_RUNNING | IFF_LOOPBACK, true, false},
    InterfaceCase{"no address", IFF_UP | IFF_RUNNING, false, false},
    InterfaceCase{"no flags", 0u, true, false}),
    dl::test::case_name);

}  // namespace
