/*
 * Checks when a RequestReader judges the bytes of a request Incomplete, Ready or Refused. Each
 * call to Inspect gets the request from its first byte up to what has arrived, plus the count of
 * bytes new since the previous call, so the tests keep one reader per request and grow its input
 * in order. The cases cover piecewise arrival, bodies larger than the buffer limit, and malformed
 * or overlong input.
 */
#include <gtest/gtest.h>

#include <string>

#include "RequestFraming.h"

using devserver::Framing;
using devserver::RequestLimits;
using devserver::RequestReader;

namespace {

// Feeds the request in pieces of `step` bytes; the state after each piece but the last, and
// after the last.
std::pair<Framing::State, Framing> Feed(const std::string& request, std::size_t step, const RequestLimits& limits = {})
{
    RequestReader reader(limits);
    // Stays Incomplete unless some piece before the last gets another answer, so a request judged
    // too early shows up here.
    Framing::State before = Framing::State::Incomplete;
    Framing framing;
    // The step must be above zero, or the loop would not advance. A request of 10 bytes with step
    // 7 arrives as 7 bytes, then 3.
    for (std::size_t at = 0; at < request.size(); at += step) {
        const std::size_t size = std::min(step, request.size() - at);
        if (at + size == request.size()) {
            framing = reader.Inspect(std::string_view(request).substr(0, at + size), size);
            break;
        }
        const auto state = reader.Inspect(std::string_view(request).substr(0, at + size), size).state;
        if (state != Framing::State::Incomplete)
            before = state;
    }
    return {before, framing};
}

} // namespace

// A request is whole at its last byte, never before, however it is cut into pieces: a byte at a
// time costs no more reading than all at once, and a body without line ends still completes.
TEST(RequestFramingTest, ARequestIsReadyAtItsLastByteHoweverItArrives)
{
    const struct {
        const char* what;
        std::string request;
    } requests[] = {
        {"no body", "GET /api/profile?x=1 HTTP/1.1\r\nHost: a\r\n\r\n"},
        {"a body of a length", "PUT /api/levels/1-1 HTTP/1.1\r\nContent-Length: 10\r\n\r\n{\"a\":1234}"},
        {"chunks with an extension and a trailer", "PUT /p HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n4;x=y\r\n{\"a\"\r\n3\r\n:1}\r\n0\r\nX-T: 1\r\n\r\n"},
        {"empty lines left over before it", "\r\n\r\nGET / HTTP/1.1\r\n\r\n"},
    };
    for (const auto& r : requests)
        for (const std::size_t step : {std::size_t{1}, std::size_t{7}, r.request.size()}) {
            const auto [before, framing] = Feed(r.request, step);
            EXPECT_EQ(before, Framing::State::Incomplete) << r.what << ", pieces of " << step;
            EXPECT_EQ(framing.state, Framing::State::Ready) << r.what << ", pieces of " << step << ": " << framing.reason;
        }
    EXPECT_EQ(Feed(requests[0].request, 1).second.path, "/api/profile") << "the log's path, without the query";
    EXPECT_EQ(Feed(requests[0].request, 1).second.method, "GET");
}

TEST(RequestFramingTest, ALongBodyIsHandedOnOnceAsMuchAsIsHeldHasArrived)
{
    RequestLimits limits;
    limits.maxBufferedBodyBytes = 100;
    const std::string head = "PUT /p HTTP/1.1\r\nContent-Length: 1000000\r\n\r\n";
    RequestReader reader(limits);
    EXPECT_EQ(reader.Inspect(head + std::string(99, 'x'), head.size() + 99).state, Framing::State::Incomplete);
    // One more byte than the call before, hence the 1: the body reaches the limit of 100 while
    // 999900 bytes of its declared length are still to come.
    EXPECT_EQ(reader.Inspect(head + std::string(100, 'x'), 1).state, Framing::State::Ready);

    // The chunk announces FFFFFFFF (4294967295) bytes, so Ready below can only come from the
    // buffer limit, not from the end of the chunk.
    const std::string chunked = "PUT /p HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFF\r\n";
    RequestReader chunks(limits);
    EXPECT_EQ(chunks.Inspect(chunked + std::string(50, 'x'), chunked.size() + 50).state, Framing::State::Incomplete);
    EXPECT_EQ(chunks.Inspect(chunked + std::string(120, 'x'), 70).state, Framing::State::Ready);
}

TEST(RequestFramingTest, MalformedChunksAndRequestLinesAreRefused)
{
    // In turn: a chunk size that is not hexadecimal, a chunk of 2 bytes with "cd" where its line
    // end belongs, a request line without a target, and one without a version.
    for (const std::string request : {"PUT /p HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
             "PUT /p HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabcd\r\n", "GET\r\n\r\n", "GET /\r\n\r\n"}) {
        const Framing framing = RequestReader(RequestLimits{}).Inspect(request, request.size());
        EXPECT_EQ(framing.state, Framing::State::Refused) << request;
        EXPECT_EQ(framing.status, 400) << request;
    }
    const std::string longTarget = "GET /" + std::string(9000, 'a') + " HTTP/1.1\r\n\r\n";
    EXPECT_EQ(RequestReader(RequestLimits{}).Inspect(longTarget, longTarget.size()).status, 414);
}
