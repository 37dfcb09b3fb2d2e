// The daily reward calendar over the in-process backend: one row a network date, in order, taken
// only when AddReward answers Ok.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "game/containers/game_texts.h"
#include "game/containers/preference_keys.h"
#include "unit/daily/daily_fixture.h"

namespace dv::testing {
namespace {

// Reads the stored preference rather than a member of the manager, so the checks below see what a
// restart would find.
int pref(DailyFixture& f, const char* key) {
    return f.w().prefs().getInt(key);
}

TEST(DailyCalendar, FirstStartOpensRowZeroWithTheOldLastDate) {
    DailyFixture f;
    // The fixture's rows pointer is null until calendar() has run, so this call has to come before
    // any rowButton or rowText.
    f.calendar();
    EXPECT_EQ(pref(f, "currentDailyRewardIndex"), 0);
    // With no claim made yet, the stored date is 21-3-1996. That is earlier than the fixture's
    // 20-12-2026, so row 0 is open from the start.
    EXPECT_EQ(pref(f, "lastDailyRewardClaimDay"), 21);
    EXPECT_EQ(pref(f, "lastDailyRewardClaimMonth"), 3);
    EXPECT_EQ(pref(f, "lastDailyRewardClaimYear"), 1996);
    EXPECT_TRUE(f.rowButton(0).interactable);
    EXPECT_EQ(f.rowText(0), "Collect");
    EXPECT_FALSE(f.rowButton(1).interactable);
    EXPECT_EQ(f.rowText(1), "Locked");
    EXPECT_EQ(f.rows->uiDailyRewardDateText[0]->text, "Day 1");
    // Labels are the row index plus one, so the last of the 28 rows, index 27, reads "Day 28".
    EXPECT_EQ(f.rows->uiDailyRewardDateText[27]->text, "Day 28");
}

TEST(DailyCalendar, ARowADateInOrderWhateverDaysWereSkipped) {
    DailyFixture f;
    auto& calendar = f.calendar();
    const int before = f.serverCoins();
    calendar.CollectReward(0);
    // The press only sends the request; the answer takes effect while the world runs, so checking
    // before this step would be too early.
    f.c.run(0.1);
    EXPECT_EQ(f.serverCoins(), before + calendar.dailyRewardList[0].rewardAmount);
    EXPECT_EQ(f.rowText(0), "Collected");
    EXPECT_FALSE(f.rowButton(1).interactable) << "row 1 waits for another network date";
    EXPECT_EQ(pref(f, "currentDailyRewardIndex"), 1);
    EXPECT_EQ(f.infoText(f.ui->dailyRewardsInfoFade), "Reward collected!");

    // Going from 20-12 to 28-12 skips seven dates, yet the index is still 1, so row 1 opens and
    // row 7 stays locked.
    f.setDate("28-12-2026");  // a week later: the next row, not the row of the day
    // setDate only writes the clock's fields, so the test asks for the redraw itself.
    calendar.UpdateUIElements();
    EXPECT_TRUE(f.rowButton(1).interactable);
    EXPECT_FALSE(f.rowButton(7).interactable);
}

TEST(DailyCalendar, AllRowsCollectedLeaveNothingToPress) {
    DailyFixture f;
    auto& calendar = f.calendar();
    for (int r = 0; r < 28; ++r) {
        // r = 0 gives "01-01-2027" and r = 27 gives "28-01-2027": 28 valid dates, none repeated,
        // so every pass counts as a new network date.
        f.setDate(fmt::format("{:02}-01-2027", r + 1));
        calendar.UpdateUIElements();
        // Stops at the first locked row, because the rows after it could not open either.
        ASSERT_TRUE(f.rowButton(r).interactable) << "row " << r;
        calendar.CollectReward(r);
        f.c.run(0.1);
    }
    // A further new date rules out the "already claimed today" lock: the rows stay shut because
    // index 28 lies past the last row, 27.
    f.setDate("05-03-2027");
    calendar.UpdateUIElements();
    EXPECT_EQ(pref(f, "currentDailyRewardIndex"), 28);
    for (int r = 0; r < 28; ++r) EXPECT_FALSE(f.rowButton(r).interactable) << "row " << r;
}

TEST(DailyCalendar, GermanDatesAndInfoText) {
    DailyFixture f;
    // The row labels are written while calendar() runs, so the language must be stored before that
    // call.
    f.w().prefs().setString("Language", "GER");
    auto& calendar = f.calendar();
    EXPECT_EQ(f.rows->uiDailyRewardDateText[4]->text, "Tag 5");
    calendar.CollectReward(0);
    f.c.run(0.1);
    // The expected sentence comes from the text tables, so rewording it there does not break this
    // test.
    auto granted = f.w().system<game::GameTexts>().text("StoreMessages", "rewardGranted", "GER");
    ASSERT_TRUE(granted);
    EXPECT_EQ(f.infoText(f.ui->dailyRewardsInfoFade), *granted);
}

TEST(DailyCalendar, AFailedCallStoresNothingAndTheRowStaysOpen) {
    DailyFixture f;
    auto& calendar = f.calendar();
    const int before = f.serverCoins();
    f.c.backend->failNext("RewardAddFacet/AddReward");
    calendar.CollectReward(0);
    f.c.run(0.1);
    EXPECT_EQ(f.serverCoins(), before);
    // The index, the row's own collected mark and the claim date are stored under separate keys;
    // checking each one catches a partial write.
    EXPECT_EQ(pref(f, "currentDailyRewardIndex"), 0);
    EXPECT_EQ(pref(f, "dailyReward0_c"), 0);
    EXPECT_EQ(pref(f, "lastDailyRewardClaimYear"), 1996);
    EXPECT_TRUE(f.rowButton(0).interactable);
    auto failed = f.w().system<game::GameTexts>().text("StoreMessages", "rewardFailed", "ENG");
    EXPECT_EQ(f.infoText(f.ui->dailyRewardsInfoFade), std::string(*failed));
}

TEST(DailyCalendar, ASecondPressWhilePendingSendsNothing) {
    DailyFixture f;
    auto& calendar = f.calendar();
    const int before = f.serverCoins();
    // Holding the answers keeps the first request open, so the second press really falls inside
    // the pending time.
    f.c.backend->hold(true);
    calendar.CollectReward(0);
    calendar.CollectReward(0);
    f.c.run(0.1);
    // Checked before the release: one waiting request shows that the second press was not queued
    // either.
    EXPECT_EQ(f.c.backend->waiting(), 1u);
    f.c.backend->release();
    f.c.run(0.1);
    EXPECT_EQ(f.c.backend->calls("RewardAddFacet/AddReward"), 1);
    EXPECT_EQ(f.serverCoins(), before + calendar.dailyRewardList[0].rewardAmount);
}

}  // namespace
}  // namespace dv::testing
