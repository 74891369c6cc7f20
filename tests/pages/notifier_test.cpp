// Subscriptions that end while a notification runs, and a notifier that goes first.
#include "pages/notifier.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(NotifierTest, SubscriptionEndedDuringANotificationIsNotCalledAgain) {
    Notifier<int> notifier;
    std::vector<int> calls;
    Notifier<int>::Subscription second;
    // During Notify, the first subscriber ends the second one, and the third adds a new
    // subscription the first time it runs.
    auto first = notifier.Subscribe([&](int value) {
        calls.push_back(value);
        second.Reset();
    });
    second = notifier.Subscribe([&](int value) { calls.push_back(100 + value); });
    Notifier<int>::Subscription late;
    auto third = notifier.Subscribe([&](int value) {
        calls.push_back(200 + value);
        if (!late.Active()) {
            late = notifier.Subscribe([&](int v) { calls.push_back(300 + v); });
        }
    });

    notifier.Notify(1);
    notifier.Notify(2);
    // Notify(1) records 1, then skips the ended second subscriber, then records 201 and adds late,
    // which that same call does not reach. Notify(2) records 2, 202 and late's 302.
    EXPECT_EQ(calls, (std::vector<int>{1, 201, 2, 202, 302}));
    // The subscriptions still active are first, third and late.
    EXPECT_EQ(notifier.SubscriberCount(), 3u);
}

TEST(NotifierTest, SubscriptionOutlivesItsNotifier) {
    Notifier<>::Subscription subscription;
    {
        auto notifier = std::make_unique<Notifier<>>();
        subscription = notifier->Subscribe([] {});
    }
    // The notifier is already destroyed, so ending the subscription must not rely on it.
    subscription.Reset();
    EXPECT_FALSE(subscription.Active());
}

}  // namespace
