/*
 * Decides from the bytes held so far whether a connection's next request is incomplete, ready for
 * a handler or refused. Inspect is the way in: until the head is done it calls InspectHead, which
 * rereads the input from its start and, at the empty line, records the body's framing and offset
 * and goes on to InspectBody. Later calls go to InspectBody alone. The last result is kept and
 * returned again when the new bytes cannot change it. The input must keep the same first byte
 * between calls until Reset is called for the next request.
 */
#include "RequestFraming.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>

namespace devserver {
namespace {

constexpr std::string_view LineEnd = "\r\n";
// A chunk's size line: hex digits and extensions, far shorter than this.
constexpr std::size_t MaxChunkLineBytes = 1024;

bool SameWord(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as many characters of b as a has.
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// RFC 9110's token characters, the only ones a header name may hold.
bool IsToken(std::string_view text)
{
    static constexpr std::string_view Extra = "!#$%&'*+-.^_`|~";
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || Extra.find(static_cast<char>(c)) != std::string_view::npos;
    });
}

Framing Refuse(Framing framing, int status, std::string reason)
{
    // The framing comes in by value with whatever method and path were already read, so a refused
    // request can still be logged with them.
    framing.state = Framing::State::Refused;
    framing.status = status;
    framing.reason = std::move(reason);
    return framing;
}

// Where a chunked body starting at `body` ends: nullopt while it is unfinished, npos when it
// is malformed.
std::optional<std::size_t> ChunkedEnd(std::string_view body)
{
    // Walks chunk by chunk, with `at` on the start of a size line. For "4\r\nWiki\r\n0\r\n\r\n"
    // the first size line ends at 1, the data starts at 3 and the next size line at 9; its size 0
    // moves `at` to 12, where the empty trailer line gives the end, 14.
    std::size_t at = 0;
    for (;;) {
        const std::size_t lineEnd = body.find(LineEnd, at);
        // Without a line end the size line may still be arriving, but once more than
        // MaxChunkLineBytes are waiting it is malformed.
        if (lineEnd == std::string_view::npos)
            return body.size() - at > MaxChunkLineBytes ? std::optional(std::string_view::npos) : std::nullopt;
        if (lineEnd - at > MaxChunkLineBytes)
            return std::string_view::npos;
        std::string_view line = body.substr(at, lineEnd - at);
        line = line.substr(0, line.find(';'));
        line = Trim(line);
        std::uint64_t size = 0;
        const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), size, 16);
        // All of the line must be hex digits: "0x10" stops at the x and is refused, as is a sign.
        if (line.empty() || end != line.data() + line.size())
            return std::string_view::npos;
        at = lineEnd + LineEnd.size();
        // On overflow from_chars leaves size at 0, so this test must come before the one for the
        // last chunk. Turning away sizes larger than the whole body also keeps size + 2 from
        // wrapping around below.
        if (error == std::errc::result_out_of_range || size > body.size())
            return std::nullopt; // unfinished, however much of it is held
        if (size == 0) {
            // Trailer lines, up to an empty one.
            for (;;) {
                const std::size_t trailerEnd = body.find(LineEnd, at);
                if (trailerEnd == std::string_view::npos)
                    return body.size() - at > MaxChunkLineBytes ? std::optional(std::string_view::npos) : std::nullopt;
                if (trailerEnd == at)
                    return trailerEnd + LineEnd.size();
                at = trailerEnd + LineEnd.size();
            }
        }
        if (body.size() - at < size + LineEnd.size())
            return std::nullopt;
        if (body.substr(at + size, LineEnd.size()) != LineEnd)
            return std::string_view::npos;
        at += size + LineEnd.size();
    }
}

} // namespace

Framing RequestReader::InspectHead(std::string_view bytes)
{
    const RequestLimits& limits = _limits;
    Framing framing;
    // Empty lines before a request are left over from the one before it.
    std::size_t start = 0;
    while (bytes.substr(start, LineEnd.size()) == LineEnd)
        start += LineEnd.size();

    const std::size_t requestLineEnd = bytes.find(LineEnd, start);
    // While the line end is missing this is the part that has arrived, so the checks below can
    // refuse an overlong address early.
    const std::string_view requestLine = bytes.substr(start, requestLineEnd == std::string_view::npos ? std::string_view::npos : requestLineEnd - start);
    if (requestLine.find('\n') != std::string_view::npos)
        return Refuse(framing, 400, "a line ends in a bare line feed");
    // METHOD SP TARGET SP VERSION
    const std::size_t methodEnd = requestLine.find(' ');
    const std::size_t targetEnd = methodEnd == std::string_view::npos ? std::string_view::npos : requestLine.find(' ', methodEnd + 1);
    if (methodEnd != std::string_view::npos) {
        framing.method = requestLine.substr(0, std::min<std::size_t>(methodEnd, 16));
        const std::string_view target = requestLine.substr(methodEnd + 1, targetEnd == std::string_view::npos ? std::string_view::npos : targetEnd - methodEnd - 1);
        if (target.size() > limits.maxTargetBytes)
            return Refuse(framing, 414, "the address is too long");
        // The path is set only once the space after the target is there, since before that it
        // could be cut short. The query is dropped: "/a?b=1" gives "/a".
        if (targetEnd != std::string_view::npos)
            framing.path = target.substr(0, target.find('?'));
    }
    if (requestLineEnd == std::string_view::npos) {
        // The 64 bytes leave room for the method and version around the longest target; this also
        // stops a line that never has a space.
        if (requestLine.size() > limits.maxTargetBytes + 64)
            return Refuse(framing, 414, "the address is too long");
        return framing;
    }
    if (targetEnd == std::string_view::npos || framing.path.empty())
        return Refuse(framing, 400, "the request line is malformed");

    // The header lines, each checked as it arrives: a flood of them is refused before its end.
    BodyFraming& body = _body;
    // Each pass reads the head from the start again, so what an earlier, partial pass noted is
    // dropped.
    body = {};
    bool authorization = false;
    std::size_t count = 0;
    std::size_t at = requestLineEnd + LineEnd.size();
    const std::size_t headersStart = at;
    for (;;) {
        const std::size_t lineEnd = bytes.find(LineEnd, at);
        const std::string_view line = bytes.substr(at, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - at);
        // An unfinished line is measured by what has arrived of it, so one endless header line is
        // refused without waiting for its end.
        if ((lineEnd == std::string_view::npos ? bytes.size() : lineEnd) - headersStart > limits.maxHeaderBytes)
            return Refuse(framing, 431, "the request's header lines are too large");
        // This stands before the return for an unfinished line, so a head that uses bare line
        // feeds throughout is refused instead of waiting for a "\r\n".
        if (line.find('\n') != std::string_view::npos)
            return Refuse(framing, 400, "a line ends in a bare line feed");
        if (lineEnd == std::string_view::npos)
            return framing;
        at = lineEnd + LineEnd.size();
        if (line.empty())
            break;
        // The empty line has already left the loop and is not counted: with a limit of 100, the
        // 101st header line is refused.
        if (++count > limits.maxHeaderCount)
            return Refuse(framing, 431, "the request has too many header lines");
        if (line.front() == ' ' || line.front() == '\t')
            return Refuse(framing, 400, "folded header lines are not accepted");
        const std::size_t colon = line.find(':');
        // The name is not trimmed, so a space before the colon fails the token check, as does an
        // empty name.
        if (colon == std::string_view::npos || !IsToken(line.substr(0, colon)))
            return Refuse(framing, 400, "a header line is malformed");
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = Trim(line.substr(colon + 1));
        // Lines are split at "\r\n" only, so a lone carriage return can still be inside the value
        // here.
        if (std::any_of(value.begin(), value.end(), [](unsigned char c) { return c == 0 || c == '\r'; }))
            return Refuse(framing, 400, "a header line is malformed");
        if (SameWord(name, "Content-Length")) {
            std::uint64_t length = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
            // The whole value must be one number that fits 64 bits: "+5", "5, 5" and an
            // overflowing length are all refused. A repeated header with the same length passes
            // the next check.
            if (value.empty() || error != std::errc() || end != value.data() + value.size())
                return Refuse(framing, 400, "the Content-Length is not a number");
            if (body.length && *body.length != length)
                return Refuse(framing, 400, "two different Content-Length headers");
            body.length = length;
        } else if (SameWord(name, "Transfer-Encoding")) {
            // The last coding frames the body; any other coding is refused by the handlers.
            body.transferEncoded = true;
            // For "gzip, chunked" the part after the last comma, trimmed, is "chunked". A further
            // Transfer-Encoding line overwrites the result, so the last line decides.
            const std::size_t comma = value.rfind(',');
            body.chunked = SameWord(Trim(comma == std::string_view::npos ? value : value.substr(comma + 1)), "chunked");
        } else if (SameWord(name, "Authorization")) {
            if (authorization)
                return Refuse(framing, 400, "two Authorization headers");
            authorization = true;
        } else if (SameWord(name, "Expect") && SameWord(value, "100-continue"))
            body.expectsContinue = true;
    }
    // Checked after the loop so that the order of the two headers does not matter.
    if (body.length && body.transferEncoded)
        return Refuse(framing, 400, "Content-Length beside Transfer-Encoding");

    // Set only when the head has passed every check; `at` is now just past the empty line.
    _bodyStart = at;
    _headDone = true;
    return InspectBody(bytes, framing);
}

Framing RequestReader::InspectBody(std::string_view bytes, Framing framing) const
{
    const std::string_view rest = bytes.substr(_bodyStart);
    if (_body.expectsContinue || (_body.transferEncoded && !_body.chunked))
        framing.state = Framing::State::Ready; // answered before the body comes
    else if (_body.chunked) {
        // nullopt compares unequal to npos, so an unfinished body gets past the refusal and is
        // ready only when the buffer limit is reached.
        const auto end = ChunkedEnd(rest);
        if (end == std::string_view::npos)
            return Refuse(framing, 400, "the chunked body is malformed");
        if (end || rest.size() >= _limits.maxBufferedBodyBytes)
            framing.state = Framing::State::Ready;
    } else if (!_body.length || rest.size() >= std::min<std::uint64_t>(*_body.length, _limits.maxBufferedBodyBytes))
        framing.state = Framing::State::Ready;
    return framing;
}

Framing RequestReader::Inspect(std::string_view bytes, std::size_t newBytes)
{
    const std::string_view arrived = bytes.substr(bytes.size() - std::min(newBytes, bytes.size()));
    // Each line is read once it ends, and a flood of bytes without line ends is measured: a
    // request sent a byte at a time costs no more than one sent whole.
    const bool lineEnded = arrived.find('\n') != std::string_view::npos;
    if (!_headDone) {
        // Past both limits together the head is read even without a line end, so that InspectHead
        // can refuse it.
        if (lineEnded || bytes.size() > _limits.maxTargetBytes + _limits.maxHeaderBytes)
            _last = InspectHead(bytes);
        return _last;
    }
    // A body with a length costs one comparison, so it is checked on every call. A chunked one is
    // scanned from its start, and can only end with a line feed, so it waits for one or for a full
    // buffer.
    if (!_body.chunked || lineEnded || bytes.size() - _bodyStart >= _limits.maxBufferedBodyBytes)
        _last = InspectBody(bytes, _last);
    return _last;
}

void RequestReader::Reset()
{
    // The limits stay; the next Inspect must be given input that starts at the new request.
    _headDone = false;
    _bodyStart = 0;
    _body = {};
    _last = {};
}

} // namespace devserver
