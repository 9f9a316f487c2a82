#include <gtest/gtest.h>

#include <string>

#include "platform/Json.h"
#include "remote/Data/StageResponse.h"
#include "remote/Data/WireFormat.h"

using Source::Scripts::Remote::Data::StageResponse;
using Source::Scripts::Remote::Data::WireFormatError;

namespace {

std::shared_ptr<StageResponse> Stage(const std::string& text)
{
    const auto json = platform::Json::Parse(text);
    EXPECT_TRUE(json) << text;
    return StageResponse::FromJson(*json);
}

} // namespace

// A number that its field cannot hold fails the read instead of turning into another value
// (a float past its range would be infinity, and the cast itself is undefined there).
TEST(WireRecordsTest, NumbersThatDoNotFitTheirFieldsFailTheRead)
{
    for (const char* text : {R"({"pass_percent":1e39})", R"({"pass_percent":-1e39})", R"({"reward_amount":2147483648})",
             R"({"reward_amount":-2147483649})", R"({"reward_amount":1.5})", R"({"pass_percent":"0.8"})"})
        EXPECT_THROW(Stage(text), WireFormatError) << text;

    const auto stage = Stage(R"({"pass_percent":3.4e38,"reward_amount":2147483647})");
    EXPECT_FLOAT_EQ(stage->PassPercent, 3.4e38f);
    EXPECT_EQ(stage->RewardAmount, 2147483647);
    EXPECT_FLOAT_EQ(Stage(R"({"pass_percent":0.8})")->PassPercent, 0.8f);
}
