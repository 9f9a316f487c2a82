/*
 * Checks how lives are spent, recovered and topped up, and how a balance takes amounts, over a
 * progress record held in memory. The lives tests get a HealthService from the fixture's helper,
 * move a manual clock by hand and call Run to stand for a frame, while the fixture notes the count
 * seen at each HealthChanged. The wallet tests need no clock: they add amounts and compare what
 * BalanceChanged passes on with the balance read afterwards. Both kinds work through
 * RuntimeCacheService, so the record a test prepares is the one the services change.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "core/Services/RuntimeCacheService.h"
#include "gameplay/Services/BalanceService.h"
#include "gameplay/Services/HealthService.h"
#include "platform/headless/LogCapture.h"
#include "platform/headless/ManualClock.h"

using namespace Source::Scripts;
using platform::DateTime;
using platform::TimeSpan;
using Services::GameMode;
using Services::HealthService;
using Services::RuntimeCacheService;

namespace {

// The clock is created with the fixture and handed to the services built on it, so advancing it
// after construction moves their time too. A further call to Lives replaces the cache and the
// subscription but leaves the entries in seen.
class LivesTest : public ::testing::Test {
protected:
    // A lives service over a record with the given lives and last spend time.
    std::shared_ptr<HealthService> Lives(std::optional<int> lives, std::optional<DateTime> lastSpent = std::nullopt)
    {
        auto progress = Progress::PlayerProgressData::New("u1", "", "");
        progress->Lives = lives;
        progress->LastLifeSpentAt = lastSpent;
        cache = std::make_shared<RuntimeCacheService>(progress, GameMode::Default);
        auto service = std::make_shared<HealthService>(cache, clock);
        // The handler holds a raw pointer, so the subscription does not keep the service alive;
        // the shared pointer returned to the test does.
        subscription = service->HealthChanged().Subscribe([this, raw = service.get()] { seen.push_back(raw->CurrentHealth()); });
        return service;
    }

    std::shared_ptr<platform::headless::ManualClock> clock = std::make_shared<platform::headless::ManualClock>();
    // Kept so that a test can switch the game mode under a service that already exists.
    std::shared_ptr<RuntimeCacheService> cache;
    std::vector<int> seen; // lives as each HealthChanged saw them
    platform::Subscription subscription;
};

} // namespace

TEST_F(LivesTest, EachLossRestartsTheHourAndAllLivesReturnWithinThreeFramesOfItsEnd)
{
    auto lives = Lives(3);
    EXPECT_EQ(lives->TimeToRecoverLife(), TimeSpan());
    EXPECT_TRUE(lives->TrySpend(1));
    EXPECT_EQ(lives->TimeToRecoverLife(), TimeSpan::FromHours(1));

    // The losses fall at minutes 0 and 30, so recovery is due at minute 90. The check at minute 89
    // is well over an hour after the first loss but only 59 minutes after the second, and must add
    // nothing.
    clock->Advance(TimeSpan::FromMinutes(30));
    EXPECT_TRUE(lives->TrySpend(1));
    EXPECT_EQ(lives->CurrentHealth(), 1);
    EXPECT_EQ(lives->TimeToRecoverLife(), TimeSpan::FromHours(1)) << "the hour restarts from the second loss";

    clock->Advance(TimeSpan::FromMinutes(59));
    lives->Run();
    EXPECT_EQ(lives->CurrentHealth(), 1);
    clock->Advance(TimeSpan::FromMinutes(1));
    // The two spends have already left entries in seen. What follows is one life per frame, 1 to 2
    // to 3 and then 3 again at the cap: recovery does not move the spend time forward, so the
    // elapsed hour counts anew in the next Run.
    seen.clear();
    lives->Run();
    lives->Run();
    lives->Run();
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 3})) << "every frame after the hour raises, even at the cap";
    EXPECT_LT(lives->TimeToRecoverLife(), TimeSpan::FromSeconds(1));
}

TEST_F(LivesTest, TwoHoursAfterTheLastLossWithNoLivesTheFirstFrameAddsTwo)
{
    // Two hours make two whole periods, so the first frame goes from 0 to 2. The second frame adds
    // two again and is cut at the cap of 3.
    auto lives = Lives(0, clock->UtcNow() - TimeSpan::FromHours(2));
    EXPECT_FALSE(lives->HasHealth());
    lives->Run();
    EXPECT_EQ(lives->CurrentHealth(), 2);
    lives->Run();
    EXPECT_EQ(lives->CurrentHealth(), 3);
}

TEST_F(LivesTest, TheRecoveryCountIsFlooredAsASingleFloat)
{
    // One tick short of two hours is 1.99999999997 periods: a float rounds that to 2.
    auto lives = Lives(0, clock->UtcNow() - TimeSpan(TimeSpan::FromHours(2).Ticks() - 1));
    // Floats just below 2 lie about 1.2e-7 apart, far more than the missing 3e-11, so the quotient
    // becomes 2 before it is floored. The same sum in doubles would keep the shortfall and give
    // back one life.
    lives->Run();
    EXPECT_EQ(lives->CurrentHealth(), 2);
}

TEST_F(LivesTest, ASpendTimeInTheFutureGivesNoRecoveryUntilAnHourAfterIt)
{
    auto lives = Lives(1, clock->UtcNow() + TimeSpan::FromHours(1));
    // The elapsed time is minus one hour here; a negative number of periods must not take lives
    // away.
    lives->Run();
    clock->Advance(TimeSpan::FromMinutes(119));
    lives->Run();
    EXPECT_EQ(lives->CurrentHealth(), 1);
    clock->Advance(TimeSpan::FromMinutes(1));
    lives->Run();
    EXPECT_EQ(lives->CurrentHealth(), 2);
}

TEST_F(LivesTest, ASpendTheLivesCannotCoverChangesNothing)
{
    const DateTime spent = clock->UtcNow() - TimeSpan::FromMinutes(10);
    auto lives = Lives(0, spent);
    EXPECT_FALSE(lives->TrySpend(1));
    EXPECT_TRUE(seen.empty());
    // Ten minutes of the hour had passed, which leaves 50. Had the refused spend stored a new
    // time, a full hour would be left.
    EXPECT_EQ(lives->TimeToRecoverLife(), TimeSpan::FromMinutes(50)) << "the old spend time stays";
}

TEST_F(LivesTest, SpendingNothingOnlyWarnsAndNegativeAmountsAreProgrammingErrors)
{
    platform::LogCapture log;
    auto lives = Lives(2);
    EXPECT_TRUE(lives->TrySpend(0));
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"Spending 0 lives"}));
    EXPECT_TRUE(seen.empty());
    // A zero spend succeeds without starting the hour, so the remaining time stays zero.
    EXPECT_EQ(lives->TimeToRecoverLife(), TimeSpan());
    lives->Add(0);
    EXPECT_TRUE(seen.empty());

    struct Case {
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        {[&] { lives->TrySpend(-1); }, "Can't add lives by 'Spend' method"},
        {[&] { lives->Add(-1); }, "Can't spend lives by 'Add' method"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            // Reached only when the call throws nothing. An exception of another type is not
            // caught here and fails the test through the framework.
            ADD_FAILURE() << "expected " << c.message;
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    EXPECT_EQ(lives->CurrentHealth(), 2);
}

TEST_F(LivesTest, HandlersOfASpendStillSeeThePreviousSpendTime)
{
    auto lives = Lives(3);
    // One negative tick is a value the handler does not produce here, so a handler that was not
    // called cannot pass for one that saw zero.
    TimeSpan seenByHandler{-1};
    auto probe = lives->HealthChanged().Subscribe([&] { seenByHandler = lives->TimeToRecoverLife(); });
    lives->TrySpend(1);
    EXPECT_EQ(seenByHandler, TimeSpan()) << "no spend time was known yet when the event was raised";
}

TEST_F(LivesTest, ALivesBoxAtTheCapStillRaisesAndARecordWithoutLivesStartsFull)
{
    auto lives = Lives(std::nullopt);
    EXPECT_EQ(lives->CurrentHealth(), 3);
    lives->Run();
    EXPECT_TRUE(seen.empty()) << "no spend time: no recovery";
    lives->Add(1);
    // At the cap the count cannot change, yet the event is raised, unlike for Add(0), which stays
    // silent.
    EXPECT_EQ(seen, (std::vector<int>{3}));
    EXPECT_FLOAT_EQ(lives->HealthFill(), 1.0f);
}

TEST_F(LivesTest, LivesBoxesOnAnyCountStopAtTheCapInsteadOfWrapping)
{
    // The sum has to be limited before it can exceed 32 bits: 2147483647 + 1 does not fit and
    // would be signed overflow. The row 1 + 1 = 2 shows that an ordinary addition below the cap is
    // left alone.
    constexpr int most = std::numeric_limits<std::int32_t>::max();
    const struct {
        int lives;
        int box;
        int after;
    } cases[] = {{most, 1, 3}, {most, most, 3}, {2, most, 3}, {1, 1, 2}};
    for (const auto& c : cases) {
        auto lives = Lives(c.lives);
        lives->Add(c.box);
        EXPECT_EQ(lives->CurrentHealth(), c.after) << c.lives << " + " << c.box;
        EXPECT_TRUE(lives->HasHealth()) << c.lives << " + " << c.box;
    }
}

TEST_F(LivesTest, DevelopmentModeReportsFullLivesButKeepsTheRealCount)
{
    auto lives = Lives(0);
    // The mode changes after the service was built, so the service has to ask the cache at the
    // time of the call.
    cache->SetGameMode(GameMode::Development);
    EXPECT_TRUE(lives->HasHealth());
    EXPECT_EQ(lives->CurrentHealth(), 3);
    // The fill is taken from the stored count, 0 of 3, even while CurrentHealth reports 3.
    EXPECT_FLOAT_EQ(lives->HealthFill(), 0.0f);
    EXPECT_FALSE(lives->TrySpend(1)) << "the real counter is what a spend looks at";
    cache->SetGameMode(GameMode::Default);
    EXPECT_FALSE(lives->HasHealth());
}

TEST(WalletTest, EveryAddAnnouncesTheNewBalanceWhateverItsSign)
{
    auto progress = Progress::PlayerProgressData::New("u1", "", "")->WithBalance(3);
    auto cache = std::make_shared<RuntimeCacheService>(progress, GameMode::Default);
    Main::Services::BalanceService wallet(cache);
    std::vector<int> announced;
    auto subscription = wallet.BalanceChanged().Subscribe([&](int balance) { announced.push_back(balance); });
    // The steps are 3 - 5 = -2, then -2 + 0 = -2, then -2 + 12 = 10. A balance may go below zero,
    // and a zero amount is announced as well, unlike with lives.
    wallet.Add(-5);
    wallet.Add(0);
    wallet.Add(12);
    EXPECT_EQ(announced, (std::vector<int>{-2, -2, 10}));
    EXPECT_EQ(wallet.Balance(), 10);

    // The cache refers to this same record, so clearing the field here reaches the second service,
    // which reads a missing balance as 0.
    progress->Balance.reset();
    EXPECT_EQ(Main::Services::BalanceService(cache).Balance(), 0);
}

TEST(WalletTest, TheBalanceStopsAtItsLimitsInsteadOfWrapping)
{
    constexpr int most = std::numeric_limits<std::int32_t>::max();
    constexpr int least = std::numeric_limits<std::int32_t>::min();
    // Rows on both sides of the limits: 2147483646 + 1 lands exactly on the maximum, the maximum
    // plus the minimum is a plain -1, and -3 - 2147483647 = -2147483650 is cut to -2147483648.
    const struct {
        int balance;
        int amount;
        int after;
    } cases[] = {{most, 1, most}, {most - 1, 1, most}, {0, most, most}, {least, -1, least}, {least, least, least},
        {most, least, -1}, {-3, -most, least}};
    for (const auto& c : cases) {
        auto cache = std::make_shared<RuntimeCacheService>(Progress::PlayerProgressData::New("u1", "", "")->WithBalance(c.balance),
            GameMode::Default);
        Main::Services::BalanceService wallet(cache);
        std::vector<int> announced;
        auto subscription = wallet.BalanceChanged().Subscribe([&](int balance) { announced.push_back(balance); });
        wallet.Add(c.amount);
        EXPECT_EQ(wallet.Balance(), c.after) << c.balance << " + " << c.amount;
        // One Add gives one announcement, and it carries the limited value, not the raw sum.
        EXPECT_EQ(announced, (std::vector<int>{c.after})) << c.balance << " + " << c.amount;
    }
}
