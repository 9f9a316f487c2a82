/*
 * Checks the JSON value type from text to values and back: member order, lookup by name, number
 * ranges and the refusal of bad input. Parse gives an empty optional for text it refuses and can
 * put the reason into a string, whereas unsuitable numbers throw when they are read as integers or
 * dumped. Several tests therefore assert that parsing succeeded before they look at the items.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/Json.h"

using platform::Json;

TEST(JsonTest, ObjectsKeepTheirMemberOrderThroughTextAndBack)
{
    Json record = Json::MakeObject();
    record.Set("UserId", "u1");
    record.Set("Balance", 5);
    record.Set("LastLifeSpentAt", nullptr);
    // As a double, 0.8f is about 0.800000012. FromFloat has to keep the short form, since the text
    // expected below says 0.8.
    record.Set("PassPercent", Json::FromFloat(0.8f));
    record.Set("Name", "Лес");
    const std::string text = record.Dump();
    EXPECT_EQ(text, R"({"UserId":"u1","Balance":5,"LastLifeSpentAt":null,"PassPercent":0.8,"Name":"Лес"})");
    EXPECT_EQ(Json::Parse(text), record);
}

TEST(JsonTest, NamesCanBeFoundIgnoringCasePreferringAnExactMatch)
{
    const auto json = Json::Parse(R"({"image_URL":"a","Coins":1,"coins":2})");
    ASSERT_TRUE(json);
    // The first name matches only when case is ignored. "coins" has an exact match and gives 2
    // although "Coins" stands earlier, and "COINS" has none, so the earlier "Coins" gives 1.
    EXPECT_EQ(json->FindIgnoreCase("image_url")->AsString(), "a");
    EXPECT_EQ(json->FindIgnoreCase("coins")->AsInteger(), 2);
    EXPECT_EQ(json->FindIgnoreCase("COINS")->AsInteger(), 1);
    EXPECT_EQ(json->Find("missing"), nullptr);
}

TEST(JsonTest, BadTextAndDeepNestingAreRefusedWithAReason)
{
    std::string error;
    for (const char* text : {"", "{", R"({"a":1,})", "[1 2]", "{} trailing", "nul"}) {
        // Cleared for each text, or a reason left by the previous one would satisfy the check
        // below.
        error.clear();
        EXPECT_FALSE(Json::Parse(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // A hundred levels exceed the default limit, yet the same text parses once the third argument
    // raises the limit to 200.
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    EXPECT_FALSE(Json::Parse(deep, &error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos);
    EXPECT_TRUE(Json::Parse(deep, nullptr, 200));
    // An answer of a hundred thousand nested arrays is refused at the limit, not followed down.
    const std::string hostile = std::string(100'000, '[') + std::string(100'000, ']');
    EXPECT_FALSE(Json::Parse(hostile, &error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos);
}

TEST(JsonTest, NumbersKeepWholeAndFractionalApart)
{
    const auto json = Json::Parse(R"([3, 3.5, -7, 1e2, 9223372036854775807])");
    ASSERT_TRUE(json);
    const auto& items = json->Items();
    EXPECT_TRUE(items[0].IsInteger());
    EXPECT_FALSE(items[1].IsInteger());
    EXPECT_DOUBLE_EQ(items[1].AsNumber(), 3.5);
    EXPECT_EQ(items[2].AsInteger(), -7);
    // 1e2 is a whole number but is written with an exponent, so it is kept as a fractional one.
    // The last item is the largest signed 64-bit value and must not lose digits by passing through
    // a double.
    EXPECT_FALSE(items[3].IsInteger());
    EXPECT_EQ(items[4].AsInteger(), 9223372036854775807LL);
}

TEST(JsonTest, NumbersWithoutA64BitValueAreRefusedNotGuessed)
{
    // The third number is 2^63, one more than the largest signed 64-bit value. The last lies just
    // above the smallest, about -9.22e18, so it converts.
    const auto json = Json::Parse(R"([1e19, -1e19, 9223372036854775808, 1e300, -9.2e18])");
    ASSERT_TRUE(json);
    const auto& items = json->Items();
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_THROW(items[i].AsInteger(), std::out_of_range) << items[i].Dump();
    EXPECT_EQ(items[4].AsInteger(), -9200000000000000000LL);
    EXPECT_THROW(Json(std::nan("")).AsInteger(), std::out_of_range);
    EXPECT_THROW(Json(1.5).AsInteger(), std::out_of_range) << "a fraction is no whole number";
    // Being held as a double is no obstacle in itself: a whole value within range converts.
    EXPECT_EQ(Json(1e2).AsInteger(), 100);
}

TEST(JsonTest, NaNAndInfinityAreNotWrittenAsNull)
{
    // JSON has no spelling for these three values, so Dump throws instead of writing something
    // that would read back differently.
    for (double value : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        Json record = Json::MakeObject();
        record.Set("PassPercent", value);
        EXPECT_THROW(record.Dump(), std::invalid_argument) << value;
    }
}

TEST(JsonTest, RepeatedNamesKeepTheLastValueInTheFirstPlace)
{
    const auto json = Json::Parse(R"({"a":1,"b":2,"a":3})");
    ASSERT_TRUE(json);
    EXPECT_EQ(json->Dump(), R"({"a":3,"b":2})");
}

// An answer of one object with a great many members (what a hostile server may send) reads
// whole, with the last of repeated names winning; the reader indexes names as it goes instead
// of comparing each new name with all earlier ones.
TEST(JsonTest, AnObjectOfManyMembersReadsWhole)
{
    constexpr int Members = 200'000;
    std::string text = "{";
    for (int i = 0; i < Members; ++i)
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    // Repeats a name from the start of the object. The count stays at 200,000, k7 takes the new
    // value in its old place, and k199999 remains the last member.
    text += "\"k7\":-1}";
    const auto json = Json::Parse(text);
    ASSERT_TRUE(json);
    EXPECT_EQ(json->Members().size(), static_cast<std::size_t>(Members));
    EXPECT_EQ(json->Find("k7")->AsInteger(), -1);
    EXPECT_EQ(json->Members().back().first, "k199999");
}
