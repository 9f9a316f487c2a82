/*
 * Checks tasks, completion sources and the main-thread dispatcher that resumes waiting coroutines.
 * A coroutine runs straight to its first unfinished wait; completing what it waits for only queues
 * it, and a later drain of the dispatcher continues it. The newest dispatcher is the current one,
 * and a source keeps to the dispatcher it was made under. The fixture moves time and drains by
 * hand, while the tests with engines cover nested dispatchers and the wait between two frames.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Engine.h"
#include "platform/headless/HeadlessDevices.h"
#include "platform/headless/LogCapture.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "platform/Http.h"
#include "platform/Task.h"

using namespace platform;

namespace {

class TaskTest : public ::testing::Test {
protected:
    // One main-thread step, as the frame loop takes it.
    void Step(double seconds = 0)
    {
        // Time moves before the drain, so a timer that falls due at the new time runs in this step
        // and not in the next.
        dispatcher.SetNow(dispatcher.Now() + seconds);
        dispatcher.Drain();
    }

    MainThreadDispatcher dispatcher;
    std::vector<std::string> trace;
};

// Takes the task by value, so the coroutine's frame keeps it across the wait; trace is a reference
// and has to outlive the coroutine. The two entries show which side of the wait the code has
// reached.
Task<int> Doubled(std::vector<std::string>& trace, Task<int> input)
{
    trace.push_back("before wait");
    const int value = co_await input;
    trace.push_back("after wait");
    co_return value * 2;
}

// Fails only after its input completes, so a test decides when the error arises by completing the
// source.
Task<> Failing(Task<> input)
{
    co_await input;
    throw std::runtime_error("save failed");
}

} // namespace

TEST_F(TaskTest, RunsSynchronouslyToItsFirstWaitAndContinuesOnTheNextMainThreadStep)
{
    TaskCompletionSource<int> source;
    Task<int> task = Doubled(trace, source.GetTask());
    // No Step has run yet: the call itself ran the body as far as the wait.
    EXPECT_EQ(trace, (std::vector<std::string>{"before wait"}));

    source.SetResult(21);
    EXPECT_EQ(trace.size(), 1u) << "a continuation never runs inside the code that completed the task";
    EXPECT_FALSE(task.IsCompleted());

    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"before wait", "after wait"}));
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), 42);
}

TEST_F(TaskTest, AwaitingAFinishedTaskGoesOnWithoutWaiting)
{
    // The input is already complete, so the coroutine runs to its end inside the call, and 5 * 2 =
    // 10 is there without a Step.
    Task<int> task = Doubled(trace, Task<int>::FromResult(5));
    EXPECT_EQ(trace, (std::vector<std::string>{"before wait", "after wait"}));
    EXPECT_EQ(task.Result(), 10);
}

TEST_F(TaskTest, AnErrorPassesToTheAwaiter)
{
    LogCapture log;
    TaskCompletionSource<> source;
    auto awaiter = [](Task<> inner, std::string& caught) -> Task<> {
        try {
            co_await inner;
        } catch (const std::exception& e) {
            caught = e.what();
        }
    };
    std::string caught;
    // Both coroutines are suspended when this returns: the awaiter on Failing, and Failing on the
    // source.
    Task<> outer = awaiter(Failing(source.GetTask()), caught);
    source.SetResult();
    Step();
    Step();
    EXPECT_EQ(caught, "save failed");
    EXPECT_TRUE(outer.IsCompleted());
    // The awaiter caught the error, so its own task ends normally, and an error that was awaited
    // is not logged as unhandled.
    EXPECT_FALSE(outer.IsFaulted());
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(TaskTest, AnErrorNobodyAwaitsIsLoggedAsUnhandled)
{
    LogCapture log;
    {
        // The block ends the source before the log is read. The task's handle is dropped at once,
        // so nobody is left who could await the error.
        TaskCompletionSource<> source;
        (void)Failing(source.GetTask()); // fire and forget
        source.SetResult();
        Step();
    }
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Unhandled exception: save failed"}));
}

TEST_F(TaskTest, DelayCompletesOnTheDispatcherClock)
{
    auto waiter = [](std::vector<std::string>& trace) -> Task<> {
        co_await Delay(1.5);
        trace.push_back("delayed");
    };
    Task<> task = waiter(trace);
    // This leaves the 1.5 s delay 0.5 s short. The values and their sum are exact in binary, so
    // the next step lands right on the due time.
    Step(1.0);
    EXPECT_TRUE(trace.empty());
    Step(0.5); // the delay completes here, and its continuation runs in the same drain
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"delayed"}));
    EXPECT_TRUE(task.IsCompleted());
}

TEST_F(TaskTest, ACompletionSourceCompletesOnce)
{
    TaskCompletionSource<std::string> source;
    // TrySetResult reports a second completion by returning false, SetResult by throwing; neither
    // replaces the first value.
    EXPECT_TRUE(source.TrySetResult("first"));
    EXPECT_FALSE(source.TrySetResult("second"));
    EXPECT_THROW(source.SetResult("third"), std::logic_error);
    EXPECT_EQ(source.GetTask().Result(), "first");
}

TEST_F(TaskTest, AnAwaiterOfAnAbandonedSourceIsFreedNotLeaked)
{
    struct Guard {
        bool* freed;
        ~Guard() { *freed = true; }
    };
    bool freed = false;
    auto waiter = [](Task<> never, bool* freed) -> Task<> {
        // Lives in the coroutine's frame. As the wait never ends, its destructor can run only when
        // that frame is destroyed.
        Guard guard{freed};
        co_await never;
    };
    {
        TaskCompletionSource<> source;
        (void)waiter(source.GetTask(), &freed);
        // The task's handle is already dropped, yet the suspended frame lives on while the source
        // is pending. Once the source goes at the end of the block, nothing can resume the frame
        // and it has to go too.
        EXPECT_FALSE(freed);
    }
    EXPECT_TRUE(freed);
}

namespace {

// Stands for a client operation that takes its request record by value, like HttpClient::Send.
Task<std::string> Describe(HttpRequest request, Task<> answer)
{
    // The request is read only after the wait, so the text comes from the record held in this
    // coroutine's frame.
    co_await answer;
    std::string text = request.method + " " + request.path + " " + request.body.value_or("") + " " + request.contentType;
    for (const HttpHeader& header : request.headers)
        text += " " + header.name + "=" + header.value;
    co_return text;
}

} // namespace

TEST_F(TaskTest, AnAwaitedRecordWrittenInlineInsideTheAwaitIsFreedOnce)
{
    // Strings too long for their own small buffer, so a second free of the temporary shows.
    const std::string path = "/levels/" + std::string(60, 'p');
    const std::string body = std::string(70, 'b');
    // The headers come in a named list: GCC 12 cannot build an initializer list inside co_await.
    const std::vector<HttpHeader> headers{{"Accept", std::string(40, 'a')}};
    auto client = [](std::string path, std::string body, std::vector<HttpHeader> headers, Task<> answer,
                      std::vector<std::string>& trace) -> Task<> {
        // The first call waits for a pending answer, so the record written inline has to last in
        // the waiting frame; the second gets a finished task and goes through without waiting.
        trace.push_back(co_await Describe(HttpRequest{"PUT", path, headers, body, "text/plain"}, answer));
        trace.push_back(co_await Describe(HttpRequest("GET", path), Task<>::FromResult()));
    };
    TaskCompletionSource<> answer;
    Task<> task = client(path, body, headers, answer.GetTask(), trace);
    answer.SetResult();
    Step();
    Step();
    ASSERT_TRUE(task.IsCompleted());
    task.Result();
    // The GET text ends in two spaces: the separators after the path and after the body remain
    // although body and content type are empty.
    EXPECT_EQ(trace, (std::vector<std::string>{"PUT " + path + " " + body + " text/plain Accept=" + std::string(40, 'a'),
                         "GET " + path + "  "}));
}

TEST(MainThreadDispatcherTest, TheCurrentDispatcherIsALiveOneWhicheverOrderNestedEnginesGoIn)
{
    struct Case {
        const char* name;
        bool firstMadeGoesFirst;
    };
    for (const Case& order : {Case{"first made, first gone", true}, Case{"last made, first gone", false}}) {
        SCOPED_TRACE(order.name);
        MainThreadDispatcher outer; // the test's own, as a host thread would have
        // Each engine brings its own dispatcher, which becomes the current one. The optionals let
        // the test destroy the engines in either order.
        std::optional<Engine> first(std::in_place, headless::Devices());
        std::optional<Engine> second(std::in_place, headless::Devices());
        EXPECT_EQ(&MainThreadDispatcher::Current(), &second->Dispatcher());

        std::optional<Engine>& goesFirst = order.firstMadeGoesFirst ? first : second;
        std::optional<Engine>& stays = order.firstMadeGoesFirst ? second : first;
        goesFirst.reset();
        EXPECT_EQ(&MainThreadDispatcher::Current(), &stays->Dispatcher());
        // When the first engine went first, merely going back to the dispatcher that was current
        // before the second would now pick a destroyed one; the answer has to be outer in both
        // cases.
        stays.reset();
        EXPECT_EQ(&MainThreadDispatcher::Current(), &outer);
    }
    // This holds because the test does without the TaskTest fixture, whose dispatcher would still
    // be current here.
    EXPECT_FALSE(MainThreadDispatcher::HasCurrent());
}

TEST(MainThreadDispatcherTest, WorkQueuedByWhatATearDownFreesIsFreedToo)
{
    // A queued continuation whose frame, when freed, queues more work on the dying dispatcher
    // (a local that reports its end), as frames freed at shutdown do.
    struct ReportsItsEnd {
        std::shared_ptr<int> token;
        ~ReportsItsEnd()
        {
            // Each queued lambda holds its own copy of the pointer, so one that is never freed
            // shows up as a use count above 1.
            for (int i = 0; i < 16; ++i)
                MainThreadDispatcher::Current().Post([token = token] { ++*token; });
        }
    };
    auto waiter = [](Task<> answer, std::shared_ptr<int> token) -> Task<> {
        // Moving the token in makes the guard its only holder within the frame, so freeing the
        // frame releases that share.
        ReportsItsEnd guard{std::move(token)};
        co_await answer;
        ++*guard.token;
    };
    auto token = std::make_shared<int>(0);
    {
        // Declared before the source, so it is destroyed last, with the continuation still queued.
        // It has to stay current while it frees its queue, because the guard's destructor posts
        // through Current().
        MainThreadDispatcher dispatcher;
        TaskCompletionSource<> answer;
        (void)waiter(answer.GetTask(), token);
        answer.SetResult(); // the continuation is queued, and never drained
    }
    // The lambdas and the line after the wait would each raise the number, so zero means that none
    // of them ran.
    EXPECT_EQ(*token, 0) << "nothing queued runs once the dispatcher goes";
    EXPECT_EQ(token.use_count(), 1) << "the frame and the work it queued are freed";
}

TEST_F(TaskTest, ASourceCompletedOnAnotherThreadResumesItsAwaiterOnTheDispatcherItWasMadeUnder)
{
    for (const bool underNestedDispatcher : {false, true}) {
        SCOPED_TRACE(underNestedDispatcher ? "made under a nested dispatcher" : "made under the test's dispatcher");
        trace.clear();
        std::optional<MainThreadDispatcher> nested;
        if (underNestedDispatcher)
            nested.emplace();
        MainThreadDispatcher& owner = nested ? *nested : dispatcher;
        // Made while owner is the current dispatcher, which ties the continuation to owner
        // whichever thread completes the source.
        TaskCompletionSource<int> source;
        Task<int> task = Doubled(trace, source.GetTask());
        std::exception_ptr failure;
        // An exception that leaves a thread's function ends the process, so it is carried out and
        // checked afterwards. The join comes before the checks, so they do not race with the
        // completion.
        std::thread([&] {
            try {
                source.SetResult(21);
            } catch (...) {
                failure = std::current_exception();
            }
        }).join();
        EXPECT_FALSE(failure) << "completing from a network or loader thread is allowed";
        EXPECT_TRUE(source.IsCompleted());
        // Draining the outer dispatcher must do nothing for a source made under the nested one.
        if (nested)
            dispatcher.Drain();
        EXPECT_FALSE(task.IsCompleted()) << "the continuation waits for its own dispatcher's drain";
        owner.Drain();
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_EQ(task.Result(), 42);
    }
}

TEST_F(TaskTest, AChainOfAwaitsFinishesInTheDrainWhereItsFirstTaskCompletes)
{
    TaskCompletionSource<int> source;
    Task<int> inner = Doubled(trace, source.GetTask());
    Task<int> middle = Doubled(trace, inner);
    Task<int> outer = Doubled(trace, middle);
    // One result passes through three waits: 1 becomes 2, then 4, then 8. Each finished task
    // queues the next coroutine, and the running drain takes that work too, so a single Step is
    // enough.
    source.SetResult(1);
    Step();
    ASSERT_TRUE(outer.IsCompleted());
    EXPECT_EQ(outer.Result(), 8);
    EXPECT_FALSE(dispatcher.HasPendingWork());
}

namespace {

// Puts the awaiting coroutine straight back on the main-thread queue.
struct Requeue {
    Requeue() = default;
    // Never ready, so each co_await suspends and goes through the queue although there is nothing
    // to wait for.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiter) const { MainThreadDispatcher::Current().PostResume(awaiter); }
    void await_resume() const noexcept {}
};

} // namespace

TEST_F(TaskTest, WorkThatKeepsRequeueingItselfIsBoundedToADrainAndGoesOnInTheNext)
{
    bool stop = false;
    int runs = 0;
    auto spinner = [](bool& stop, int& runs) -> Task<> {
        while (!stop) {
            co_await Requeue();
            ++runs;
        }
    };
    Task<> task = spinner(stop, runs);
    Step(); // returns: the drain does not chase the spinner forever
    const int afterFirstDrain = runs;
    EXPECT_GT(afterFirstDrain, 1) << "requeued work runs in the same drain";
    EXPECT_TRUE(dispatcher.HasPendingWork());
    Step();
    EXPECT_GT(runs, afterFirstDrain) << "what a drain left runs in the next one";
    // The spinner looks at the flag after it is resumed, so it needs one more step to leave its
    // loop.
    stop = true;
    Step();
    EXPECT_TRUE(task.IsCompleted());
}

// Work that queues itself twice each time it runs doubles every round: a drain stops at its
// budget of requeued items instead of running millions of them.
TEST_F(TaskTest, WorkThatMultipliesAsItRequeuesIsBoundedByItems)
{
    std::size_t runs = 0;
    // Captures itself by reference, so a queued item posts whatever multiply holds at the time it
    // runs; the end of the test relies on this.
    std::function<void()> multiply = [&] {
        ++runs;
        dispatcher.Post(multiply);
        dispatcher.Post(multiply);
    };
    dispatcher.Post(multiply);
    Step();
    // The one item queued before the drain is outside the budget; only work posted during the
    // drain counts against it.
    EXPECT_LE(runs, 1 + platform::MainThreadDispatcher::MaxRequeuedPerDrain);
    EXPECT_GT(runs, 1u) << "requeued work still runs in the same drain";
    EXPECT_TRUE(dispatcher.HasPendingWork());
    const std::size_t afterFirst = runs;
    Step();
    // After n runs, 1 + 2n items have been posted and n taken, which leaves n + 1, at most 2n. The
    // second drain may run those and a full budget of requeued ones.
    EXPECT_LE(runs - afterFirst, 2 * afterFirst + platform::MainThreadDispatcher::MaxRequeuedPerDrain) << "each drain stays bounded";
    // Items still queued now post ones that only count, so the queue runs dry and the loop ends;
    // with the doubling body it never would.
    multiply = [&] { ++runs; };
    while (dispatcher.HasPendingWork())
        Step();
}

TEST_F(TaskTest, ATimerSetWhileDrainingWaitsForTheNextDrain)
{
    dispatcher.Post([&] {
        trace.push_back("posted");
        // Due at once and set before the second Post, yet it runs later: posted work joins the
        // running drain, timers do not. The next Step moves no time and still runs it.
        dispatcher.PostAfter(0, [&] { trace.push_back("timer"); });
        dispatcher.Post([&] { trace.push_back("posted again"); });
    });
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"posted", "posted again"}));
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"posted", "posted again", "timer"}));
}

// Between frames, while the host waits for the next one, results that other threads hand back
// (one after another, as a chain of requests gets them) are taken as they come, not a frame
// each; the wait still lasts until the next frame is due.
TEST(TasksBetweenFramesTest, ResultsFromOtherThreadsRunAsTheyComeAndTheWaitLastsToTheFrame)
{
    Engine engine{headless::Devices()};
    std::vector<std::string> trace;
    TaskCompletionSource<int> first;
    TaskCompletionSource<int> second;
    auto chain = [](std::vector<std::string>& steps, Task<int> one, Task<int> two) -> Task<int> {
        const int a = co_await one;
        steps.push_back("first");
        const int b = co_await two;
        steps.push_back("second");
        co_return a + b;
    };
    Task<int> both = chain(trace, first.GetTask(), second.GetTask());
    std::thread network([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        first.SetResult(1);
        // The pause gives the chain time to take the first result and wait again, so that the
        // second has to wake it anew.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        second.SetResult(2);
    });
    const auto started = FramePacer::Clock::now();
    // Far beyond the results' 10 ms: a thread a busy machine starts late still hands them back
    // within the wait.
    const auto nextFrame = started + std::chrono::seconds(2);
    // This time source runs main-thread work inside sleepUntil; a plain sleep would leave the
    // continuation queued until after the wait.
    FramePacer::TimeSource time = engine.TasksBetweenFrames();
    time.sleepUntil(nextFrame);
    // The thread uses both sources by reference, so it has to end before they go; destroying a
    // thread that is still joinable would also end the process.
    network.join();
    EXPECT_GE(time.now(), nextFrame) << "the wait lasts until the frame is due";
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "second"})) << "both results taken in the one wait";
    ASSERT_TRUE(both.IsCompleted());
    EXPECT_EQ(both.Result(), 3);
}
