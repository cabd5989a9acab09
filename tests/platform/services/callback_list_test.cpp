/*
 * Checks how long a callback stays in its list: exactly as long as the subscription that owns it.
 * Subscriptions can be moved, reset during a call, or outlive the list, and each test counts calls
 * to see which callbacks still ran.
 */
#include "services/CallbackList.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

TEST(CallbackList, CallsInOrderUntilTheSubscriptionDies) {
    dl::CallbackList list;
    std::vector<int> calls;
    dl::Subscription a = list.subscribe([&] { calls.push_back(1); });
    {
        dl::Subscription b = list.subscribe([&] { calls.push_back(2); });
        list.call_all();
        EXPECT_TRUE(b.active());
    }
    list.call_all();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(list.size(), 1u);
}

TEST(CallbackList, MovedSubscriptionKeepsTheCallback) {
    dl::CallbackList list;
    int calls = 0;
    dl::Subscription moved;
    {
        dl::Subscription original = list.subscribe([&] { ++calls; });
        moved = std::move(original);
        EXPECT_FALSE(original.active());
    }
    list.call_all();
    EXPECT_EQ(calls, 1);
    // Assigning an empty subscription drops the one held before, and its callback with it.
    moved = dl::Subscription();
    list.call_all();
    EXPECT_EQ(calls, 1);
}

TEST(CallbackList, CallbacksMayUnsubscribeAndSubscribeDuringACall) {
    dl::CallbackList list;
    std::vector<int> calls;
    std::optional<dl::Subscription> second;
    std::optional<dl::Subscription> added;
    dl::Subscription self;
    // `self` is declared before this assignment so that the callback can reach its own
    // subscription by reference.
    self = list.subscribe([&] {
        calls.push_back(1);
        // The callback goes on to use its captures after this, so the list must keep a running
        // function alive even once it is unsubscribed.
        self.reset();       // itself, while running
        second.reset();     // a later one: skipped in this call
        added = list.subscribe([&] { calls.push_back(3); });
    });
    second = list.subscribe([&] { calls.push_back(2); });
    list.call_all();
    // The callback added during the call waits for the next one, which is why 3 first appears in
    // the second pass.
    EXPECT_EQ(calls, (std::vector<int>{1}));
    list.call_all();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST(CallbackList, SubscriptionOutlivingItsListIsHarmless) {
    dl::Subscription sub;
    {
        auto list = std::make_unique<dl::CallbackList>();
        sub = list->subscribe([] {});
        EXPECT_TRUE(sub.active());
    }
    EXPECT_FALSE(sub.active());
    sub.reset();
}

}  // namespace
