/*
 * Checks the process-wide quit flag, set by a direct request or by a signal. The fixture clears it
 * before and after each test because it outlives them.
 */
#include "services/Quit.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

class Quit : public testing::Test {
protected:
    void SetUp() override { dl::clear_quit_request(); }
    void TearDown() override { dl::clear_quit_request(); }
};

TEST_F(Quit, RequestIsSeenUntilCleared) {
    EXPECT_FALSE(dl::quit_requested());
    dl::request_quit();
    EXPECT_TRUE(dl::quit_requested());
    dl::request_quit();
    EXPECT_TRUE(dl::quit_requested());
    dl::clear_quit_request();
    EXPECT_FALSE(dl::quit_requested());
}

TEST_F(Quit, SignalsOnlyRequestQuit) {
    dl::install_quit_signal_handlers();
    for (int signal_number : {SIGINT, SIGTERM}) {
        // Cleared for each signal, so SIGTERM cannot pass on the flag SIGINT left set.
        dl::clear_quit_request();
        // Without the handler the default action would end this test program here.
        ASSERT_EQ(std::raise(signal_number), 0);
        EXPECT_TRUE(dl::quit_requested()) << "signal " << signal_number;
    }
    // Back to the default action, so an interrupt ends the test program again.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

}  // namespace
