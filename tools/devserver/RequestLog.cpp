/*
 * Writes one text line for each request to a file descriptor. Write takes the current time and has
 * Line build the text, where AppendPrintable escapes the method, path and user; Line touches no
 * shared state, so the mutex is held for the output alone.
 */
#include "RequestLog.h"

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace devserver {
namespace {

constexpr std::size_t MostLoggedBytes = 512;

void AppendPrintable(std::string& line, std::string_view text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    // The cut counts bytes before escaping, so a field can grow to three times MostLoggedBytes.
    // Escaping the space keeps the fields apart, and escaping '%' keeps the result unambiguous: "a
    // b%" becomes "a%20b%25".
    for (const unsigned char c : text.substr(0, MostLoggedBytes)) {
        if (c > ' ' && c < 0x7F && c != '%')
            line += static_cast<char>(c);
        else {
            line += '%';
            line += Hex[c >> 4];
            line += Hex[c & 0xF];
        }
    }
    // An empty field still fills its place, so the number of columns stays the same.
    if (text.empty())
        line += '-';
}

} // namespace

std::string RequestLog::Line(std::chrono::system_clock::time_point when, std::string_view method, std::string_view path, int status,
    std::chrono::microseconds duration, std::string_view user)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char time[64];
    std::snprintf(time, sizeof time, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour,
        utc.tm_min, utc.tm_sec, static_cast<int>(milliseconds));
    std::string line = time;
    line += ' ';
    AppendPrintable(line, method);
    line += ' ';
    AppendPrintable(line, path);
    char figures[48];
    // Microseconds become milliseconds with three decimals: 1234 gives "1.234ms".
    std::snprintf(figures, sizeof figures, " %d %.3fms ", status, static_cast<double>(duration.count()) / 1000.0);
    line += figures;
    AppendPrintable(line, user);
    line += '\n';
    return line;
}

void RequestLog::Write(std::string_view method, std::string_view path, int status, std::chrono::microseconds duration, std::string_view user)
{
    const std::string line = Line(std::chrono::system_clock::now(), method, path, status, duration, user);
    // One write a line, so lines from many workers never mix.
    std::lock_guard lock(_mutex);
    [[maybe_unused]] const auto written = ::write(_descriptor, line.data(), line.size());
}

} // namespace devserver
