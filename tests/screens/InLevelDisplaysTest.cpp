/*
 * Exercises the small displays for lives, attempts, balance and recovery time, plus a text box
 * that fits its text, against a scene that runs without a window. The fixture puts the services in
 * the container, and a test then adds a display to a scene object, changes a service and reads
 * back sprites, text, font size or bounds. Services have to be registered before the display that
 * looks them up is added; the last test leaves them out on purpose. Many checks come straight
 * after a service call with no frame between, so those displays must react to the event itself,
 * while pulses and resizing are read after frames have run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/Levels/IEndLevelService.h"
#include "gameplay/Services/BalanceService.h"
#include "gameplay/Services/HealthService.h"
#include "platform/headless/LogCapture.h"
#include "screens/Main/UI/AttemptsDisplay.h"
#include "screens/Main/UI/BalanceDisplay.h"
#include "screens/Main/UI/HealthDisplay.h"
#include "screens/Main/UI/HealthRecoverTimer.h"
#include "screens/Main/UI/TextResizer.h"
#include "tests/screens/ScreenLayouts.h"

using namespace Source::Scripts;
using Main::UI::HealthRecoverTimer;
using platform::TimeSpan;

namespace {

// The level's attempts as the end-of-level service reports them.
class AttemptsOfTheLevel final : public Main::Services::IEndLevelService {
public:
    // Can be written directly to change the reported share without raising an event, which is how
    // a test tells a display that reads the share at the start from one that waits for a spend.
    float fill = 1;

    // Spends one attempt of three, as an obstacle does.
    void Spend(std::int32_t left)
    {
        // Stored before the event goes out, so a handler that asks for AttemptsFill sees the new
        // share. With 2 left it is 0.667, which fills two icons of three.
        fill = static_cast<float>(left) / 3.0f;
        _attemptSpent.Raise(left);
    }

    platform::Event<Main::Levels::LevelResult>& LevelEnded() override { return _levelEnded; }
    void WinLevel() override {}
    void LoseLevel() override {}
    platform::Event<std::int32_t>& AttemptSpent() override { return _attemptSpent; }
    float AttemptsFill() const override { return fill; }
    bool IsForceQuit() const override { return false; }
    void SetRevive(bool) override {}

private:
    platform::Event<Main::Levels::LevelResult> _levelEnded;
    platform::Event<std::int32_t> _attemptSpent;
};

class InLevelDisplaysTest : public Morvane::Tests::ScreenLayouts {
protected:
    // The run's lives and coins from a record with these lives, and the level's attempts.
    void RegisterServices(std::int32_t lives, std::int32_t balance = 0)
    {
        // Lives and balance are written to the progress record before either service is built on
        // the cache, so whatever a service reads in its constructor is already the test's value.
        RegisterRuntimeCache();
        progress->Lives = lives;
        progress->Balance = balance;
        health = std::make_shared<Services::HealthService>(runtimeCache, clock);
        Container().RegisterSingle<Services::IHealthService>(health);
        wallet = std::make_shared<Main::Services::BalanceService>(runtimeCache);
        Container().RegisterSingle<Main::Services::IBalanceService>(wallet);
        Container().RegisterSingle<Main::Services::IEndLevelService>(attempts);
    }

    // A row of icons on an object of its own; the display is added by the test.
    platform::SceneObject& IconRow(const std::string& name, int count, std::vector<platform::Image*>& images)
    {
        // The icons become children of the row, so hiding the row hides them too. They are
        // appended to the vector, which therefore has to start empty for Icons to describe this
        // row alone.
        platform::SceneObject& row = Object(name);
        for (int i = 0; i < count; ++i)
            images.push_back(&Add<platform::Image>("Icon" + std::to_string(i), {40.0f + 70.0f * static_cast<float>(i), 40, 64, 64}, &row));
        return row;
    }

    // Which icons show the full sprite.
    std::string Icons(const std::vector<platform::Image*>& images) const
    {
        // Sprites are compared by pointer, so a display must be given this fixture's own full and
        // lost. A question mark means the icon has neither, as when no display has drawn it.
        std::string icons;
        for (platform::Image* image : images)
            icons += image->GetSprite() == full ? 'F' : image->GetSprite() == lost ? '-' : '?';
        return icons;
    }

    std::shared_ptr<platform::Sprite> full = std::make_shared<platform::Sprite>("full", nullptr, 64, 64);
    std::shared_ptr<platform::Sprite> lost = std::make_shared<platform::Sprite>("lost", nullptr, 64, 64);
    // Null until RegisterServices runs, unlike the attempts, which exist from the start.
    std::shared_ptr<Services::HealthService> health;
    std::shared_ptr<Main::Services::BalanceService> wallet;
    std::shared_ptr<AttemptsOfTheLevel> attempts = std::make_shared<AttemptsOfTheLevel>();
};

} // namespace

TEST_F(InLevelDisplaysTest, LivesShowAsIconsFullUpToTheFilledShareAndFollowEachChange)
{
    RegisterServices(2);
    std::vector<platform::Image*> images;
    platform::SceneObject& row = IconRow("Lives", 3, images);
    row.AddComponent<Main::UI::HealthDisplay>(Main::UI::HealthDisplay::Parts{.HealthImages = images, .HealthFull = full, .HealthLost = lost});
    EXPECT_EQ(Icons(images), "FF-") << "floor(3 x 2/3) in single precision is 2";

    health->TrySpend(1);
    EXPECT_EQ(Icons(images), "F--");
    health->Add(2);
    EXPECT_EQ(Icons(images), "FFF");

    // The row misses the drop from 3 lives to 1. Once it is shown again, the next change brings
    // the lives to 2, and the icons must match that total rather than add one to what they showed
    // before.
    row.SetActive(false);
    health->TrySpend(2);
    EXPECT_EQ(Icons(images), "FFF") << "a hidden row follows nothing";
    row.SetActive(true);
    health->Add(1);
    EXPECT_EQ(Icons(images), "FF-");
}

TEST_F(InLevelDisplaysTest, IconRowsOfOtherSizesTakeTheFloorOfTheirShare)
{
    RegisterServices(3);
    // The expected strings round down: 3 x 0.99 is 2.97 and fills two icons, 5 x 2/3 is 3.33 and
    // fills three.
    const struct {
        int icons;
        float fill;
        const char* shown;
    } cases[] = {
        {3, 1.0f, "FFF"},
        {3, 0.99f, "FF-"},
        {3, 1.0f / 3.0f, "F--"},
        {3, 0.0f, "---"},
        {5, 2.0f / 3.0f, "FFF--"},
        {4, 0.5f, "FF--"},
    };
    for (const auto& [icons, fill, shown] : cases) {
        std::vector<platform::Image*> images;
        IconRow("Row", icons, images);
        // The qualified name is needed because the fixture's own IconRow method hides the class of
        // that name here.
        Main::UI::IconRow(images, full, lost).Display(fill);
        EXPECT_EQ(Icons(images), shown) << icons << " icons at " << fill;
    }
}

TEST_F(InLevelDisplaysTest, AttemptsStartFullWhateverTheFillAndFollowTheServicesShareOnEachSpend)
{
    RegisterServices(3);
    // Read at the start, this share would give floor(3 x 0.2) = 0 full icons, so the FFF below
    // can't come from it.
    attempts->fill = 0.2f; // whatever the level was set up with, the row starts full
    std::vector<platform::Image*> images;
    IconRow("Attempts", 3, images)
        .AddComponent<Main::UI::AttemptsDisplay>(Main::UI::AttemptsDisplay::Parts{.AttemptsImages = images, .AttemptFull = full, .AttemptLost = lost});
    Frames(1);
    EXPECT_EQ(Icons(images), "FFF");
    attempts->Spend(2);
    EXPECT_EQ(Icons(images), "FF-");
    attempts->Spend(1);
    EXPECT_EQ(Icons(images), "F--");
    attempts->Spend(0);
    EXPECT_EQ(Icons(images), "---");
}

TEST_F(InLevelDisplaysTest, TheBalanceShowsAsAPlainNumber)
{
    RegisterServices(3, 1250);
    auto& text = Add<platform::TextLabel>("Balance", {1700, 40, 200, 64});
    text.Owner().AddComponent<Main::UI::BalanceDisplay>(text);
    EXPECT_EQ(text.Text(), "1250");
    // 1250 - 1300 = -50: the balance may go below zero and is shown with its sign. The later
    // 999950 has no digit grouping.
    wallet->Add(-1300);
    EXPECT_EQ(text.Text(), "-50");
    wallet->Add(1000000);
    EXPECT_EQ(text.Text(), "999950");
}

TEST_F(InLevelDisplaysTest, TheBalancePulsesAsCoinsComeInAndNotAsTheyGo)
{
    RegisterServices(3, 10);
    auto& text = Add<platform::TextLabel>("Balance", {1700, 40, 200, 64});
    // Set before the display is added, so 40 is the resting size the pulse starts from and returns
    // to.
    text.SetFontSize(40);
    text.Owner().AddComponent<Main::UI::BalanceDisplay>(text);
    Frames(2);
    EXPECT_EQ(text.FontSize(), 40) << "no pulse for the balance shown at the start";
    wallet->Add(1);
    Frames(1);
    EXPECT_EQ(text.FontSize(), 48) << "1.2 times its size at once";
    Frames(6);
    EXPECT_GT(text.FontSize(), 40);
    EXPECT_LT(text.FontSize(), 48) << "on its way back";
    Frames(12);
    EXPECT_EQ(text.FontSize(), 40);
    wallet->Add(-5);
    Frames(1);
    EXPECT_EQ(text.FontSize(), 40) << "a spend does not pulse";
}

// In a level coins fly to the counter: the number counts at once, and it pulses as each flying
// coin arrives.
TEST_F(InLevelDisplaysTest, WhereCoinsFlyToTheBalanceItPulsesAsEachArrives)
{
    RegisterServices(3, 10);
    auto& text = Add<platform::TextLabel>("Balance", {1700, 40, 200, 64});
    text.SetFontSize(40);
    auto& display = text.Owner().AddComponent<Main::UI::BalanceDisplay>(text);
    platform::Event<> arrivals;
    // From here a pulse follows this event and no longer the rise in balance, while the number
    // still changes with the wallet.
    display.PulseAt(arrivals);
    Frames(2);
    wallet->Add(1);
    Frames(1);
    EXPECT_EQ(text.Text(), "11");
    EXPECT_EQ(text.FontSize(), 40) << "not before the coin arrives";
    arrivals.Raise();
    Frames(1);
    EXPECT_EQ(text.FontSize(), 48);
    Frames(6);
    // Raised while the first pulse is still shrinking. The size must go back to 48, 1.2 times the
    // resting 40, and not grow from the size reached so far.
    arrivals.Raise(); // the next coin of a chain
    Frames(1);
    EXPECT_EQ(text.FontSize(), 48) << "each arrival pulses anew";
    Frames(14);
    EXPECT_EQ(text.FontSize(), 40);
}

TEST(HealthRecoverTimerTest, TheTimeToTheNextLifeReadsHoursMinutesAndSecondsOfTheDay)
{
    // Whole days are dropped, so 26 hours reads 02. Fractions of a second are cut off, not
    // rounded, and a negative span reads as zero.
    const struct {
        TimeSpan span;
        const char* text;
    } cases[] = {
        {TimeSpan::FromHours(1) + TimeSpan::FromMinutes(5) + TimeSpan::FromSeconds(9), "01:05:09"},
        {TimeSpan::FromHours(26), "02:00:00"},
        {TimeSpan::FromSeconds(59.9), "00:00:59"},
        {TimeSpan::FromMinutes(60) - TimeSpan(1), "00:59:59"},
        {TimeSpan::FromSeconds(-5), "00:00:00"},
    };
    for (const auto& [span, text] : cases)
        EXPECT_EQ(HealthRecoverTimer::Format(span), text) << span.TotalSeconds();
}

TEST_F(InLevelDisplaysTest, TheTimerShowsWhileALifeIsMissingAndCountsDown)
{
    RegisterServices(3);
    platform::SceneObject& timer = Object("Timer");
    auto& text = Add<platform::TextLabel>("Text", {40, 120, 300, 64}, &timer);
    text.SetText("--:--:--");
    timer.AddComponent<HealthRecoverTimer>(text);
    Frames(1);
    // The timer sits on the parent and hides only the label's object, so it stays active itself
    // and can show the label again.
    EXPECT_FALSE(text.Owner().IsActiveSelf()) << "full lives";

    health->TrySpend(1);
    EXPECT_TRUE(text.Owner().IsActiveSelf());
    // A life takes an hour to return: 60:00 less 54:51 leaves 5:09.
    clock->Advance(TimeSpan::FromMinutes(54) + TimeSpan::FromSeconds(51));
    Frames(1);
    EXPECT_EQ(text.Text(), "00:05:09");

    health->Add(1);
    EXPECT_FALSE(text.Owner().IsActiveSelf());
}

// The menu's home view is hidden and shown again whenever a panel opens; the timer on it keeps
// following the lives afterwards.
TEST_F(InLevelDisplaysTest, TheTimerKeepsFollowingTheLivesAfterASpellHidden)
{
    RegisterServices(3);
    platform::SceneObject& home = Object("Home");
    auto& text = Add<platform::TextLabel>("Text", {40, 120, 300, 64}, &home);
    home.AddComponent<HealthRecoverTimer>(text);
    Frames(1);
    home.SetActive(false);
    // Spent while the timer's object is inactive, so the label can only be right if the timer
    // looks at the lives again on being shown.
    health->TrySpend(1);
    home.SetActive(true);
    EXPECT_TRUE(text.Owner().IsActiveSelf()) << "a life went while hidden";
    health->Add(1);
    EXPECT_FALSE(text.Owner().IsActiveSelf());
}

TEST_F(InLevelDisplaysTest, ATextBoxGrowsWithItsTextBetweenItsLeastAndGreatestHeight)
{
    auto& text = Add<platform::TextLabel>("Description", {100, 200, 600, 10});
    text.Owner().AddComponent<Main::UI::TextResizer>(text, 40.0f, 200.0f);
    // One label goes through all the cases in order, so the box must shrink as well as grow: from
    // 200 after 400 letters down to 40 after ten.
    const struct {
        std::string text;
        float height;
    } cases[] = {
        {std::string(100, 'a'), 64},
        {std::string(400, 'a'), 200},
        {std::string(10, 'a'), 40},
        {"", 40},
        // Characters, not bytes: 100 Cyrillic letters are 200 bytes.
        {[] {
             // Built in a loop because the letter takes two bytes in UTF-8, and the string's fill
             // constructor repeats a single char.
             std::string letters;
             for (int i = 0; i < 100; ++i)
                 letters += "ж";
             return letters;
         }(),
            64},
    };
    for (const auto& [content, height] : cases) {
        text.SetText(content);
        Frames(1);
        EXPECT_FLOAT_EQ(text.Bounds().height, height) << content.size() << " bytes";
        EXPECT_EQ(text.Bounds().width, 600) << "the width is kept";
        EXPECT_EQ(text.Bounds().y, 200);
    }
}

// A scene laid out without the service a display reads: the failed lookup is reported and the
// display stays blank, but the scene keeps running.
TEST_F(InLevelDisplaysTest, ADisplayWithoutItsServiceIsReportedAndTheSceneGoesOn)
{
    // Starts capturing before any display is added, so errors raised while adding them are
    // counted.
    platform::LogCapture log;
    auto& balance = Add<platform::TextLabel>("Balance", {1700, 40, 200, 64});
    balance.Owner().AddComponent<Main::UI::BalanceDisplay>(balance);
    std::vector<platform::Image*> images;
    IconRow("Lives", 3, images).AddComponent<Main::UI::HealthDisplay>(Main::UI::HealthDisplay::Parts{.HealthImages = images, .HealthFull = full, .HealthLost = lost});
    auto& timerText = Add<platform::TextLabel>("Timer", {40, 120, 300, 64}, &Object("Timer"));
    timerText.Owner().Parent()->AddComponent<HealthRecoverTimer>(timerText);
    Frames(3);
    // Hiding and showing the balance again must not report the same missing service twice: the
    // total stays at three, for balance, lives and timer.
    balance.Owner().SetActive(false);
    balance.Owner().SetActive(true);
    Frames(1);
    EXPECT_EQ(log.Errors().size(), 3u) << "one report per display";
    EXPECT_EQ(balance.Text(), "");
    EXPECT_EQ(Icons(images), "???");
}
