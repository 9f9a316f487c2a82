#include <gtest/gtest.h>

#include <string>
#include <vector>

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
        dispatcher.SetNow(dispatcher.Now() + seconds);
        dispatcher.Drain();
    }

    MainThreadDispatcher dispatcher;
    std::vector<std::string> trace;
};

Task<int> Doubled(std::vector<std::string>& trace, Task<int> input)
{
    trace.push_back("before wait");
    const int value = co_await input;
    trace.push_back("after wait");
    co_return value * 2;
}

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
    Task<> outer = awaiter(Failing(source.GetTask()), caught);
    source.SetResult();
    Step();
    Step();
    EXPECT_EQ(caught, "save failed");
    EXPECT_TRUE(outer.IsCompleted());
    EXPECT_FALSE(outer.IsFaulted());
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(TaskTest, AnErrorNobodyAwaitsIsLoggedAsUnhandled)
{
    LogCapture log;
    {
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
    Step(1.0);
    EXPECT_TRUE(trace.empty());
    Step(0.5); // the delay completes here; its continuation runs on the next step
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"delayed"}));
    EXPECT_TRUE(task.IsCompleted());
}

TEST_F(TaskTest, ACompletionSourceCompletesOnce)
{
    TaskCompletionSource<std::string> source;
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
        Guard guard{freed};
        co_await never;
    };
    {
        TaskCompletionSource<> source;
        (void)waiter(source.GetTask(), &freed);
        EXPECT_FALSE(freed);
    }
    EXPECT_TRUE(freed);
}

namespace {

// Stands for a client operation that takes its request record by value, like HttpClient::Send.
Task<std::string> Describe(HttpRequest request, Task<> answer)
{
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
    EXPECT_EQ(trace, (std::vector<std::string>{"PUT " + path + " " + body + " text/plain Accept=" + std::string(40, 'a'),
                         "GET " + path + "  "}));
}
