#include <gtest/gtest.h>

#include "support/ScopedTimeZone.h"

#include <cstdlib>
#include <ctime>

#include "platform/DateTime.h"

using platform::DateTime;
using platform::DateTimeKind;

using Morvane::Tests::ScopedTimeZone;

TEST(DateTimeTest, IsoTextRoundTripsEveryKind)
{
    ScopedTimeZone moscow("MSK-3");
    struct Case {
        DateTime value;
        const char* text;
    };
    const Case cases[] = {
        {DateTime::FromParts(2024, 5, 1, 10, 20, 30, DateTimeKind::Utc, 1'234'567), "2024-05-01T10:20:30.1234567Z"},
        {DateTime::FromParts(2024, 5, 1, 10, 20, 30, DateTimeKind::Utc, 1'200'000), "2024-05-01T10:20:30.12Z"},
        {DateTime::FromParts(2024, 5, 1, 10, 20, 30, DateTimeKind::Utc), "2024-05-01T10:20:30Z"},
        {DateTime::FromParts(2024, 5, 1, 10, 20, 30, DateTimeKind::Local, 5'000'000), "2024-05-01T10:20:30.5+03:00"},
        {DateTime::FromParts(2024, 2, 29, 23, 59, 59, DateTimeKind::Unspecified), "2024-02-29T23:59:59"},
        {DateTime::FromParts(1, 1, 1, 0, 0, 0, DateTimeKind::Utc), "0001-01-01T00:00:00Z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.ToIsoString(), c.text);
        const auto parsed = DateTime::ParseIso(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->Ticks(), c.value.Ticks()) << c.text;
        EXPECT_EQ(parsed->Kind(), c.value.Kind()) << c.text;
    }
}

TEST(DateTimeTest, OffsetTextBecomesLocalTimeAtTheSameInstant)
{
    ScopedTimeZone moscow("MSK-3");
    const auto parsed = DateTime::ParseIso("2024-05-01T10:00:00+05:00");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->Kind(), DateTimeKind::Local);
    EXPECT_EQ(parsed->ToIsoString(), "2024-05-01T08:00:00+03:00");
    EXPECT_EQ(parsed->ToUniversalTime(), DateTime::FromParts(2024, 5, 1, 5, 0, 0, DateTimeKind::Utc));
}

TEST(DateTimeTest, MalformedTextIsRefused)
{
    for (const char* text : {"", "2024-05-01", "2024-13-01T00:00:00Z", "2024-02-30T00:00:00Z", "2024-05-01T10:20:30.Z",
             "2024-05-01T10:20:30X", "2024-05-01T10:20:30+0300", "2024-05-01 10:20:30Z", "2024-05-01T10:20:30Zjunk"})
        EXPECT_FALSE(DateTime::ParseIso(text)) << text;
}

TEST(DateTimeTest, UnixSecondsAndGeneralForm)
{
    const DateTime value = DateTime::FromUnixSeconds(1'714'558'830);
    EXPECT_EQ(value.ToIsoString(), "2024-05-01T10:20:30Z");
    EXPECT_EQ(value.ToUnixSeconds(), 1'714'558'830);
    EXPECT_EQ(value.ToGeneralString(), "05/01/2024 10:20:30");
}

// Text that reads as a date but could not be written back: year 0, offsets past 14 hours, and
// instants that leave the years 1 to 9999 once the offset is applied.
TEST(DateTimeTest, DatesOutsideTheCalendarAreRefused)
{
    ScopedTimeZone moscow("MSK-3");
    for (const char* text : {"0000-01-01T00:00:00Z", "0000-06-01T00:00:00", "2024-05-01T10:20:30+14:01",
             "2024-05-01T10:20:30-15:00", "0001-01-01T00:30:00+01:00", "9999-12-31T23:30:00-01:00"})
        EXPECT_FALSE(DateTime::ParseIso(text)) << text;
    for (const char* text : {"2024-05-01T10:20:30+14:00", "2024-05-01T10:20:30-14:00", "9999-12-31T23:59:59Z", "9999-12-31T22:00:00+00:00"})
        EXPECT_TRUE(DateTime::ParseIso(text)) << text;
}

// In the hour a clock goes back, the same wall-clock time happens twice; a local value keeps
// which of the two it is, through its text and back to UTC.
TEST(DateTimeTest, ALocalValueInTheRepeatedHourKeepsWhichHourItIs)
{
    ScopedTimeZone newYork("America/New_York");
    const struct {
        DateTime utc;
        const char* localText;
    } cases[] = {
        {DateTime::FromParts(2024, 11, 3, 5, 30, 0, DateTimeKind::Utc), "2024-11-03T01:30:00-04:00"},
        {DateTime::FromParts(2024, 11, 3, 6, 30, 0, DateTimeKind::Utc), "2024-11-03T01:30:00-05:00"},
    };
    for (const auto& [utc, localText] : cases) {
        const DateTime local = utc.ToLocalTime();
        EXPECT_EQ(local.ToIsoString(), localText);
        EXPECT_EQ(local.ToUniversalTime(), utc) << localText;
        const auto parsed = DateTime::ParseIso(localText);
        ASSERT_TRUE(parsed) << localText;
        EXPECT_EQ(*parsed, local) << localText;
        EXPECT_EQ(parsed->ToUniversalTime(), utc) << localText;
    }
    EXPECT_NE(cases[0].utc.ToLocalTime(), cases[1].utc.ToLocalTime()) << "same wall clock, different instants";
}

// A zone's summer and winter past 2038 and before 1970, where a 32-bit time_t (a phone's 32-bit
// C library) cannot reach: each date still gets its own season's offset.
TEST(DateTimeTest, TheLocalOffsetFollowsTheSeasonPast2038AndBefore1970)
{
    ScopedTimeZone newYork("America/New_York");
    const struct {
        int year;
        int month;
        const char* offset;
    } cases[] = {{2045, 7, "-04:00"}, {2045, 1, "-05:00"}, {2090, 8, "-04:00"}, {2090, 12, "-05:00"}, {2024, 7, "-04:00"},
        {1960, 7, "-04:00"}, {1960, 1, "-05:00"}};
    for (const auto& c : cases) {
        const std::string text = DateTime::FromParts(c.year, c.month, 10, 12, 0, 0, DateTimeKind::Utc).ToLocalTime().ToIsoString();
        EXPECT_TRUE(text.ends_with(c.offset)) << c.year << "-" << c.month << ": " << text;
    }
}

// A conversion that would leave the calendar (the first day seen from a zone east of UTC, the last
// one from a zone west of it, or the other way round) stays at its end, so its text reads back.
TEST(DateTimeTest, ConversionsPastTheCalendarsEndsStayAtThemAndReadBack)
{
    const DateTime first = DateTime::FromParts(1, 1, 1, 0, 0, 0, DateTimeKind::Unspecified);
    const DateTime last(DateTime::MaxTicks, DateTimeKind::Utc);
    for (const char* zone : {"Europe/Moscow", "MSK-3", "America/New_York", "UTC"}) {
        SCOPED_TRACE(zone);
        ScopedTimeZone scoped(zone);
        for (const DateTime& converted : {first.ToUniversalTime(), last.ToLocalTime(), first.ToLocalTime(),
                 DateTime(0, DateTimeKind::Utc).ToLocalTime(), last.ToLocalTime().ToUniversalTime()}) {
            const std::string text = converted.ToIsoString();
            const auto read = DateTime::ParseIso(text);
            ASSERT_TRUE(read) << text;
            // Offsets are written in whole minutes; the zones' old local mean times have seconds.
            EXPECT_NEAR(static_cast<double>(read->ToUniversalTime().Ticks() - converted.ToUniversalTime().Ticks()), 0.0,
                60.0 * platform::TimeSpan::TicksPerSecond)
                << text;
        }
    }
    ScopedTimeZone moscow("Europe/Moscow");
    EXPECT_EQ(first.ToUniversalTime().ToIsoString(), "0001-01-01T00:00:00Z") << "not 0001-01-01T-2:-30:-17Z";
    EXPECT_EQ(DateTime::ParseIso("9999-12-31T23:59:59.9999999Z")->ToLocalTime().ToIsoString(), "9999-12-31T23:59:59.9999999+03:00");
}

// A local date at the calendar's end is written with the offset of the zone it was made in; read
// in a zone further from UTC its wall-clock time would leave the calendar: it stays at the end,
// and a file holding it (a promo code that never expires) still reads, and writes back.
TEST(DateTimeTest, ALocalDateAtTheCalendarsEndWrittenInOneZoneReadsInAnother)
{
    const struct {
        const char* writer;
        const char* reader;
        const char* text;
    } cases[] = {
        {"<+03>-3", "<+05>-5", "9999-12-31T23:59:59+03:00"},
        {"<+03>-3", "<+14>-14", "9999-12-31T20:00:00+03:00"},
        {"<-03>3", "<-10>10", "0001-01-01T00:00:00-03:00"},
        {"UTC", "Europe/Moscow", "9999-12-31T23:59:59.9999999+00:00"},
    };
    for (const auto& c : cases) {
        // Named copies: clang 14 lets no lambda capture a structured binding.
        const char* writer = c.writer;
        const char* reader = c.reader;
        const char* text = c.text;
        SCOPED_TRACE(std::string(text) + " read in " + reader);
        std::string written;
        {
            ScopedTimeZone scoped(writer);
            const auto made = DateTime::ParseIso(text);
            ASSERT_TRUE(made);
            written = made->ToIsoString();
        }
        ScopedTimeZone scoped(reader);
        const auto read = DateTime::ParseIso(written);
        ASSERT_TRUE(read) << written;
        EXPECT_TRUE(DateTime::ParseIso(read->ToIsoString())) << read->ToIsoString();
        const std::int64_t writtenInstant = [&] {
            ScopedTimeZone again(writer);
            return DateTime::ParseIso(written)->ToUniversalTime().Ticks();
        }();
        EXPECT_LE(std::abs(read->ToUniversalTime().Ticks() - writtenInstant), 14 * 3600 * platform::TimeSpan::TicksPerSecond)
            << "the instant moves no further than the zones are apart";
    }
}
