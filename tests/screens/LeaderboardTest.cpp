/*
 * Checks the leaderboard from the back end's answer to the labels of a row. The first test runs
 * the service against a recorded answer, the second drives the place icon alone, and the panel
 * tests put both behind a real panel with rows made from a template. In the panel tests the
 * service is replaced by one whose answer the test completes by hand, so the board can be looked
 * at before and after it. An answer reaches the screen only once frames have run, which is why
 * Frames stands between setting a result and reading labels.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "screens/Menu/LeaderboardPanel.h"
#include "screens/Menu/LeaderboardPlaceIcon.h"
#include "screens/Menu/LeaderboardService.h"
#include "screens/Menu/PlayerLeaderboardView.h"
#include "support/RecordingRemoteDataProvider.h"
#include "tests/screens/ScreenLayouts.h"

using namespace Source::Scripts::Menu;

namespace {

// The sprite for place N sits at index N - 1. Each call makes new sprites, and the icon test
// compares them by pointer, so a test has to keep the very vector it hands to the icon.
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
                // The names given here are the ones the tests pass to Text and FindChild, so a
                // child renamed here has to be renamed there too.
                auto label = [&](const char* name) -> platform::TextLabel& { return row.CreateChild(name).AddComponent<platform::TextLabel>(); };
                auto& image = row.CreateChild("Badge").AddComponent<platform::Image>();
                auto& place = label("Place");
                // The icon is added before the view because the view takes a pointer to it. With
                // three sprites, place 3 is the last to get a badge and place 4 the first to be
                // written as a number.
                auto& icon = row.AddComponent<LeaderboardPlaceIcon>(LeaderboardPlaceIcon::Parts{.Image = &image, .AlternativeText = &place, .PlaceSprites = Badges(3)});
                row.AddComponent<PlayerLeaderboardView>(PlayerLeaderboardView::Parts{.LeaderboardPlaceIcon = &icon,
                    .NickNameText = &label("NickName"),
                    .CoinsText = &label("Coins"),
                    .EnergyText = &label("Energy"),
                    .Highlight = &row.CreateChild("Highlight")});
            }};
}

// Neither lookup is checked, so the name has to be that of a child which RowTemplate creates with
// a label: Place, NickName, Coins or Energy.
std::string Text(const platform::Component& row, const char* name)
{
    return row.Owner().FindChild(name)->GetComponent<platform::TextLabel>()->Text();
}

class LeaderboardTest : public Morvane::Tests::ScreenLayouts {
};

} // namespace

// The back end's standings become the board's rows, the player's own highlighted wherever it
// stands and showing the run's numbers (the back end may lag a save behind); a back end with no
// leaderboard (or none reached) leaves the player's own row alone, without a place.
TEST_F(LeaderboardTest, TheBackEndsStandingsFillTheBoardAndWithoutThemThePlayersOwnRowStandsAlone)
{
    using Source::Scripts::Remote::Data::LeaderboardEntryResponse;
    using Source::Scripts::Remote::Data::LeaderboardResponse;
    // Levels falls with the place, so places 1, 2 and 3 get 6, 5 and 4, and a place further down,
    // such as 3480, gets 1. Lives is 3 throughout, unlike the run's own 2, so an expected Energy
    // of 2 cannot have come from an entry.
    auto entry = [](std::int32_t place, const char* name, std::int32_t coins) {
        auto standing = std::make_shared<LeaderboardEntryResponse>();
        standing->Place = place;
        standing->Name = std::string(name);
        standing->Levels = place <= 3 ? 7 - place : 1;
        standing->Coins = coins;
        standing->Lives = 3;
        return standing;
    };
    // The top three are the same in every answer and only the player's entry differs. That entry
    // is an object of its own even when it repeats the second row, so the service cannot find the
    // player on the board by comparing pointers.
    auto answer = [&](std::shared_ptr<LeaderboardEntryResponse> you) {
        auto board = std::make_shared<LeaderboardResponse>();
        board->Top = Source::Scripts::MakeArray(std::vector{entry(1, "Аня", 900), entry(2, "Борис", 700), entry(3, "Вера", 400)});
        board->You = std::move(you);
        return board;
    };
    RegisterRuntimeCache();
    // These numbers match no coins or lives in the answers. A row with 120 coins and 2 energy must
    // therefore have taken them from the run and not from the back end.
    progress->WithBalance(120)->WithLives(2);
    // The own row is expected in all three cases. Without an answer its place is 0, which the
    // place icon shows as a dash and not as a number.
    const struct {
        const char* name;
        std::shared_ptr<LeaderboardResponse> answer;
        std::vector<std::string> top;
        std::vector<bool> highlighted;
        PlayerLeaderboardData own;
    } cases[] = {
        {"the player among the top", answer(entry(2, "Борис", 700)), {"Аня", "Вы", "Вера"}, {false, true, false},
            {.Place = 2, .NickName = "Вы", .Score = 0, .Coins = 120, .Energy = 2, .IsCurrentPlayer = true}},
        {"the player further down", answer(entry(3480, "Игрок", 10)), {"Аня", "Борис", "Вера"}, {false, false, false},
            {.Place = 3480, .NickName = "Вы", .Score = 0, .Coins = 120, .Energy = 2, .IsCurrentPlayer = true}},
        {"no leaderboard on the back end", nullptr, {}, {},
            {.Place = 0, .NickName = "Вы", .Score = 0, .Coins = 120, .Energy = 2, .IsCurrentPlayer = true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto remote = std::make_shared<Morvane::Tests::RecordingRemoteDataProvider>();
        remote->leaderboard = c.answer;
        // The provider of the previous case has to go first, so that the service made below finds
        // the one holding this case's answer.
        Container().Unregister<Source::Scripts::Remote::IRemoteDataProvider>();
        Container().RegisterSingle<Source::Scripts::Remote::IRemoteDataProvider>(remote);
        auto task = LeaderboardService().LoadStandings();
        Frames(1);
        // The test stops here if the load is still pending, because the result is read on the next
        // line.
        ASSERT_TRUE(task.IsCompleted());
        const auto standings = task.Result();
        // Names and flags are gathered in board order, so the two comparisons after the loop check
        // the number of rows and their order as well as what they hold.
        std::vector<std::string> names;
        std::vector<bool> highlighted;
        for (const auto& row : standings->Top) {
            names.push_back(row.NickName);
            highlighted.push_back(row.IsCurrentPlayer);
            if (row.IsCurrentPlayer) {
                EXPECT_EQ(row.Coins, c.own.Coins) << "the board's own row shows what the row under it shows";
            }
        }
        EXPECT_EQ(names, c.top);
        EXPECT_EQ(highlighted, c.highlighted);
        EXPECT_EQ(standings->Own.Place, c.own.Place);
        EXPECT_EQ(standings->Own.NickName, c.own.NickName);
        EXPECT_EQ(standings->Own.Score, c.own.Score);
        EXPECT_EQ(standings->Own.Coins, c.own.Coins);
        EXPECT_EQ(standings->Own.Energy, c.own.Energy);
        EXPECT_TRUE(standings->Own.IsCurrentPlayer);
    }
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
        // Places count from 1 and the sprites from 0, so place 2 has to show badges[1].
        EXPECT_EQ(image.GetSprite(), badges[place - 1]) << place;
        EXPECT_TRUE(image.Owner().IsActiveSelf());
        EXPECT_FALSE(text.Owner().IsActiveSelf());
    }
    // The image is still on from place 3, so the first turn also proves that it gets switched off.
    // Place 4 lies just past the last badge and reads "4", while 0 and -2 are no places and read
    // as a dash.
    for (int place : {4, 0, -2}) {
        icon.ShowByPlace(place);
        EXPECT_FALSE(image.Owner().IsActiveSelf()) << place;
        EXPECT_TRUE(text.Owner().IsActiveSelf());
        EXPECT_EQ(text.Text(), place >= 1 ? std::to_string(place) : "—") << "no place known";
    }
}

// Standings that come once the back end answers: the top rows, the player's own under them.
class FixedStandings final : public ILeaderboardService {
public:
    // Stays pending until a test calls SetResult, which lets the test choose the moment at which
    // the back end answers.
    platform::TaskCompletionSource<std::shared_ptr<LeaderboardStandings>> answer;
    platform::Task<std::shared_ptr<LeaderboardStandings>> LoadStandings() override { return answer.GetTask(); }
};

// A board waiting for those standings, its own row (under it) hidden until they come.
class LeaderboardPanelTest : public LeaderboardTest {
protected:
    // The members below are built before this body runs, so the panel is already on its object
    // when the service is registered. The registration still comes before the first frame that a
    // test runs.
    LeaderboardPanelTest()
    {
        Container().RegisterSingle<ILeaderboardService>(service);
        own.SetActive(false);
    }

    std::shared_ptr<FixedStandings> service = std::make_shared<FixedStandings>();
    // The order of these members matters: rows and own are created under root, and the panel takes
    // pointers to both.
    platform::SceneObject& root = Object("LeaderboardPanel");
    platform::SceneObject& rows = Object("Rows", &root);
    platform::SceneObject& own = engine.Instantiate(RowTemplate(), &root);
    // The board's rows go into a container of their own while the player's row hangs directly
    // under root, so counting the container's children counts board rows alone.
    LeaderboardPanel& panel = root.AddComponent<LeaderboardPanel>(LeaderboardPanel::Parts{
        .CurrentPlayerLeaderboardView = own.GetComponent<PlayerLeaderboardView>(), .RowTemplate = RowTemplate(), .Container = &rows});
};

TEST_F(LeaderboardPanelTest, ThePanelFillsItsRowsOnceWhenTheStandingsComeAndHighlightsThePlayer)
{
    Frames(1);
    EXPECT_TRUE(panel.PlayerLeaderboardViews().empty()) << "nothing until the back end answers";
    EXPECT_FALSE(own.IsActiveSelf());

    auto standings = std::make_shared<LeaderboardStandings>();
    // The player is put in fourth place, which is also the first without a badge, so one row
    // covers both the highlight and the written number. Scores and coins differ by row: place 1
    // has 10 - 1 = 9 and 1000 - 1 = 999.
    for (std::int32_t place = 1; place <= 4; ++place)
        standings->Top.push_back({.Place = place, .NickName = "Игрок " + std::to_string(place), .Score = 10 - place, .Coins = 1000 - place,
            .Energy = 3, .IsCurrentPlayer = place == 4});
    standings->Own = standings->Top.back();
    service->answer.SetResult(standings);
    Frames(1);

    const auto views = panel.PlayerLeaderboardViews();
    ASSERT_EQ(views.size(), 4u);
    // The score follows the name in brackets, here the 9 worked out above.
    EXPECT_EQ(Text(*views[0], "NickName"), "Игрок 1 (9)");
    EXPECT_EQ(Text(*views[0], "Coins"), "999");
    EXPECT_EQ(Text(*views[0], "Energy"), "3");
    EXPECT_TRUE(views[2]->Owner().FindChild("Badge")->IsActiveSelf());
    EXPECT_FALSE(views[3]->Owner().FindChild("Badge")->IsActiveSelf());
    EXPECT_EQ(Text(*views[3], "Place"), "4");
    for (std::size_t i = 0; i < views.size(); ++i)
        EXPECT_EQ(views[i]->Owner().FindChild("Highlight")->IsActiveSelf(), i == 3) << "row " << i;
    EXPECT_FALSE(own.IsActiveSelf()) << "the player's row is on the board, highlighted: not again under it";

    panel.Close();
    panel.Open();
    Frames(1);
    // The views are compared by pointer, so rows built anew on reopening would fail even with the
    // same texts. The child count below catches rows added beside them.
    EXPECT_EQ(panel.PlayerLeaderboardViews(), views) << "later openings show the same rows";
    EXPECT_EQ(rows.Children().size(), 4u);
}

// A player below the board's last place sees their own row under it.
TEST_F(LeaderboardPanelTest, APlayerBelowTheBoardSeesTheirOwnRowUnderIt)
{
    auto standings = std::make_shared<LeaderboardStandings>();
    for (std::int32_t place = 1; place <= 3; ++place)
        standings->Top.push_back({.Place = place, .NickName = "Игрок " + std::to_string(place), .Score = 9, .Coins = 1000 - place, .Energy = 3});
    standings->Own = {.Place = 57, .NickName = "Вы", .Score = 2, .Coins = 40, .Energy = 1, .IsCurrentPlayer = true};
    // Unlike in the test above, the answer is set before the test has run a frame, so the panel
    // need not have been seen waiting for it.
    service->answer.SetResult(standings);
    Frames(2);

    ASSERT_TRUE(own.IsActiveSelf());
    EXPECT_EQ(Text(*own.GetComponent<PlayerLeaderboardView>(), "NickName"), "Вы (2)");
    EXPECT_EQ(Text(*own.GetComponent<PlayerLeaderboardView>(), "Place"), "57");
}
