#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "screens/Menu/LeaderboardPanel.h"
#include "screens/Menu/LeaderboardPlaceIcon.h"
#include "screens/Menu/LeaderboardService.h"
#include "screens/Menu/PlayerLeaderboardView.h"
#include "tests/screens/ScreenLayouts.h"

using namespace Source::Scripts::Menu;

namespace {

std::vector<std::shared_ptr<platform::Sprite>> Badges(int count)
{
    std::vector<std::shared_ptr<platform::Sprite>> badges;
    for (int i = 1; i <= count; ++i)
        badges.push_back(std::make_shared<platform::Sprite>("place-" + std::to_string(i), nullptr, 64, 64));
    return badges;
}

// A leaderboard row with a badge of three places.
platform::Template RowTemplate()
{
    return {"PlayerLeaderboardView", [](platform::SceneObject& row) {
                auto label = [&](const char* name) -> platform::TextLabel& { return row.CreateChild(name).AddComponent<platform::TextLabel>(); };
                auto& image = row.CreateChild("Badge").AddComponent<platform::Image>();
                auto& place = label("Place");
                auto& icon = row.AddComponent<LeaderboardPlaceIcon>(LeaderboardPlaceIcon::Parts{.Image = &image, .AlternativeText = &place, .PlaceSprites = Badges(3)});
                row.AddComponent<PlayerLeaderboardView>(PlayerLeaderboardView::Parts{
                    .LeaderboardPlaceIcon = &icon, .NickNameText = &label("NickName"), .CoinsText = &label("Coins"), .EnergyText = &label("Energy")});
            }};
}

std::string Text(const platform::Component& row, const char* name)
{
    return row.Owner().FindChild(name)->GetComponent<platform::TextLabel>()->Text();
}

class LeaderboardTest : public Morvane::Tests::ScreenLayouts {
};

} // namespace

TEST(LeaderboardServiceTest, ACountGivesThatManyRowsAndANegativeOneTheDefaultBoard)
{
    LeaderboardService service;
    const auto three = service.Load(3);
    ASSERT_EQ(three.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(three[i].Place, i + 1);
        EXPECT_EQ(three[i].NickName, LeaderboardService::CountedNickName);
        EXPECT_EQ(three[i].Score, 1337);
        EXPECT_EQ(three[i].Coins, 999);
        EXPECT_EQ(three[i].Energy, 999);
    }
    EXPECT_TRUE(service.Load(0).empty());

    const auto board = service.Load(-1);
    ASSERT_EQ(board.size(), 10u);
    EXPECT_EQ(board.back().Place, 10);
    for (const auto& row : board) {
        EXPECT_EQ(row.NickName, LeaderboardService::DefaultNickName);
        EXPECT_EQ(row.Score, 3866);
        EXPECT_EQ(row.Coins, 50);
        EXPECT_EQ(row.Energy, 4);
    }
    EXPECT_NE(std::string(LeaderboardService::CountedNickName), LeaderboardService::DefaultNickName);
}

TEST_F(LeaderboardTest, PlacesWithABadgeShowItAndTheOthersTheirNumber)
{
    platform::SceneObject& root = Object("Place");
    auto& image = Add<platform::Image>("Badge", {0, 0, 64, 64}, &root);
    auto& text = Add<platform::TextLabel>("Number", {0, 0, 64, 64}, &root);
    const auto badges = Badges(3);
    auto& icon = root.AddComponent<LeaderboardPlaceIcon>(LeaderboardPlaceIcon::Parts{.Image = &image, .AlternativeText = &text, .PlaceSprites = badges});
    for (int place = 1; place <= 3; ++place) {
        icon.ShowByPlace(place);
        EXPECT_EQ(image.GetSprite(), badges[place - 1]) << place;
        EXPECT_TRUE(image.Owner().IsActiveSelf());
        EXPECT_FALSE(text.Owner().IsActiveSelf());
    }
    for (int place : {4, 0, -2}) {
        icon.ShowByPlace(place);
        EXPECT_FALSE(image.Owner().IsActiveSelf()) << place;
        EXPECT_TRUE(text.Owner().IsActiveSelf());
        EXPECT_EQ(text.Text(), std::to_string(place));
    }
}

TEST_F(LeaderboardTest, ThePanelFillsTheDefaultBoardOnceBeforeItsFirstFrame)
{
    Container().RegisterSingle<ILeaderboardService>(std::make_shared<LeaderboardService>());
    platform::SceneObject& root = Object("LeaderboardPanel");
    platform::SceneObject& rows = Object("Rows", &root);
    platform::SceneObject& own = engine.Instantiate(RowTemplate(), &root);
    auto& panel = root.AddComponent<LeaderboardPanel>(LeaderboardPanel::Parts{
        .CurrentPlayerLeaderboardView = own.GetComponent<PlayerLeaderboardView>(), .RowTemplate = RowTemplate(), .Container = &rows});
    EXPECT_TRUE(panel.PlayerLeaderboardViews().empty());
    Frames(1);

    const auto views = panel.PlayerLeaderboardViews();
    ASSERT_EQ(views.size(), 10u);
    EXPECT_EQ(rows.Children().size(), 10u);
    EXPECT_EQ(Text(*views[0], "NickName"), std::string(LeaderboardService::DefaultNickName) + " (3866)");
    EXPECT_EQ(Text(*views[0], "Coins"), "50");
    EXPECT_EQ(Text(*views[0], "Energy"), "4");
    EXPECT_TRUE(views[2]->Owner().FindChild("Badge")->IsActiveSelf());
    EXPECT_FALSE(views[3]->Owner().FindChild("Badge")->IsActiveSelf());
    EXPECT_EQ(Text(*views[9], "Place"), "10");
    EXPECT_EQ(Text(*own.GetComponent<PlayerLeaderboardView>(), "NickName"), "") << "the player's own row is not filled yet";

    panel.Close();
    panel.Open();
    Frames(1);
    EXPECT_EQ(panel.PlayerLeaderboardViews(), views) << "later openings show the same rows";
    EXPECT_EQ(rows.Children().size(), 10u);
}
