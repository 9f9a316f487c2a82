/*
 * Checks the line the default log sink writes to standard error: a stamp in milliseconds, the
 * level and the unchanged message. The test swaps in the default sink, captures two messages
 * written some time apart, restores the earlier sink and then examines both texts.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "platform/Log.h"

using platform::Log;

namespace {

// Takes what the default sink writes to standard error while it lives.
class StderrCapture {
public:
    // The stream must be declared before the saved pointer, because members are initialized in
    // that order and this initializer already uses the stream's buffer.
    StderrCapture() : _previous(std::cerr.rdbuf(_captured.rdbuf())) {}
    // Puts the old buffer back before the captured stream is destroyed; otherwise std::cerr would
    // keep writing into freed memory.
    ~StderrCapture() { std::cerr.rdbuf(_previous); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;
    std::string Text() const { return _captured.str(); }

private:
    std::ostringstream _captured;
    std::streambuf* _previous;
};

// Gives -1 for a line that does not start with a stamp, which the final check of the test would
// catch.
long MillisecondsOf(const std::string& line)
{
    std::smatch found;
    if (!std::regex_search(line, found, std::regex(R"(^\[(\d+) ms\] )")))
        return -1;
    return std::stol(found[1].str());
}

} // namespace

// A desktop's log line tells when it was written (milliseconds since the start) and its level.
TEST(LogTest, ADesktopLineCarriesTheTimeSinceTheStartAndTheLevel)
{
    const Log::Sink previous = Log::SetSink(nullptr); // the desktop's own sink
    std::string first;
    std::string second;
    {
        StderrCapture capture;
        Log::Warning("the sound card is busy");
        first = capture.Text();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    {
        StderrCapture capture;
        Log::Error("the save failed: 50% written");
        second = capture.Text();
    }
    // Restored before the checks, so the sink is back in place whatever they find.
    Log::SetSink(previous);

    EXPECT_TRUE(std::regex_match(first, std::regex(R"(\[\d+ ms\] \[warning\] the sound card is busy\n)"))) << first;
    EXPECT_TRUE(std::regex_match(second, std::regex(R"(\[\d+ ms\] \[error\] the save failed: 50% written\n)"))) << second;
    // The sleep lasts at least 20 ms, so the difference holds even if both stamps are cut down to
    // whole milliseconds.
    EXPECT_GE(MillisecondsOf(second) - MillisecondsOf(first), 20) << "the stamps count real time";
    EXPECT_GE(MillisecondsOf(first), 0);
}
