/*
 * Checks the contract between an event and its subscription tokens: the order in which handlers
 * run, what happens when the set of handlers changes in the middle of a raise, and how the two
 * lifetimes depend on each other. Each test subscribes lambdas that record into a local vector or
 * counter, raises the event and compares the record. A handler stays subscribed while its token
 * lives, so the tokens are held in named variables and ended by Reset, by leaving a scope or by
 * destroying their owner.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/headless/LogCapture.h"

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

TEST(EventTest, ARaiseSkipsHandlersUnsubscribedDuringItAndLeavesNewOnesForTheNext)
{
    Event<> raised;
    std::vector<std::string> calls;
    // Both tokens are declared ahead of the first handler because its lambda captures them by
    // reference and changes them while the event is being raised.
    Subscription late;
    Subscription second;
    Subscription first = raised.Subscribe([&] {
        calls.push_back("first");
        second.Reset(); // gone at once, also for this raise
        late = raised.Subscribe([&] { calls.push_back("late"); }); // only from the next raise
    });
    second = raised.Subscribe([&] { calls.push_back("second"); });

    raised.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));

    calls.clear();
    // Without this the first handler would run again and overwrite the late token with yet another
    // subscription. With it gone, the handler added during the previous raise is alone and runs
    // once.
    first.Reset();
    raised.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

// A subscriber destroyed by an earlier handler of the same raise is never called: its handler
// would read the freed subscriber (the address sanitizer reports it).
TEST(EventTest, ASubscriberDestroyedEarlierInTheRaiseIsNotCalled)
{
    struct Listener {
        explicit Listener(std::vector<std::string>& record) : heard(&record) {}
        std::vector<std::string>* heard;
        std::string name = "the end screen";
        // Declared last, so it is destroyed first: the handler is unsubscribed while the name it
        // reads still exists.
        Subscription subscription;
    };
    Event<> levelEnded;
    std::vector<std::string> heard;
    std::unique_ptr<Listener> listener;
    // The first handler leaves the scene, which destroys the listener subscribed after it.
    Subscription leaveScene = levelEnded.Subscribe([&] { listener.reset(); });
    listener = std::make_unique<Listener>(heard);
    // The lambda captures a plain pointer, which keeps nothing alive, so a call after the reset
    // would really touch freed memory.
    Listener* self = listener.get();
    listener->subscription = levelEnded.Subscribe([self] { self->heard->push_back(self->name); });

    levelEnded.Raise();
    EXPECT_EQ(listener, nullptr);
    EXPECT_TRUE(heard.empty());
}

TEST(EventTest, ASubscriptionEndsWithItsTokenAndOutlivesItsEvent)
{
    int calls = 0;
    // Held by pointer so that the event can be destroyed before a token that still refers to it.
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

TEST(EventTest, AFailingHandlerIsLoggedAndTheOthersStillRun)
{
    Event<int> raised;
    std::vector<int> heard;
    platform::LogCapture log;
    Subscription before = raised.Subscribe([&](int v) { heard.push_back(v); });
    Subscription failing = raised.Subscribe([](int) { throw std::runtime_error("the save failed"); });
    Subscription after = raised.Subscribe([&](int v) { heard.push_back(v * 10); });
    EXPECT_NO_THROW(raised.Raise(4));
    // The handler before the throwing one records 4 and the one after it records 4 * 10 = 40, so
    // the exception neither stops the raise nor reaches the caller.
    EXPECT_EQ(heard, (std::vector<int>{4, 40}));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("the save failed"), std::string::npos);
}
