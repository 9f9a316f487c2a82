#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Event.h"

using platform::Event;
using platform::Subscription;

TEST(EventTest, HandlersRunInSubscriptionOrderWithTheArguments)
{
    Event<int> changed;
    std::vector<std::string> calls;
    Subscription first = changed.Subscribe([&](int v) { calls.push_back("first " + std::to_string(v)); });
    Subscription second = changed.Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
    changed.Raise(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 7", "second 7"}));
}

TEST(EventTest, ARaiseReachesExactlyTheHandlersSubscribedWhenItBegan)
{
    Event<> raised;
    std::vector<std::string> calls;
    Subscription late;
    Subscription second;
    Subscription first = raised.Subscribe([&] {
        calls.push_back("first");
        second.Reset(); // still called in this raise
        late = raised.Subscribe([&] { calls.push_back("late"); }); // only from the next raise
    });
    second = raised.Subscribe([&] { calls.push_back("second"); });

    raised.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    calls.clear();
    first.Reset();
    raised.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

TEST(EventTest, ASubscriptionEndsWithItsTokenAndOutlivesItsEvent)
{
    int calls = 0;
    auto event = std::make_unique<Event<>>();
    {
        Subscription scoped = event->Subscribe([&] { ++calls; });
        event->Raise();
    }
    event->Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(event->HandlerCount(), 0u);

    Subscription orphan = event->Subscribe([&] { ++calls; });
    event.reset();
    orphan.Reset(); // the event is gone: nothing to do, nothing to crash
}

TEST(EventTest, AHandlerErrorReachesTheRaiserAndStopsTheRaise)
{
    Event<> raised;
    bool laterCalled = false;
    Subscription failing = raised.Subscribe([] { throw std::runtime_error("boom"); });
    Subscription later = raised.Subscribe([&] { laterCalled = true; });
    EXPECT_THROW(raised.Raise(), std::runtime_error);
    EXPECT_FALSE(laterCalled);
}
