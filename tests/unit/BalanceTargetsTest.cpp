// The balance targets zdc balance checks its table against: losses at most
// doubling from stage to stage at each skill (a stage without losses counts
// as one), the average pilot's first stage, the checkpoint and boss bounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Balance.h"

namespace {

// A row of one skill's stage with the given mean losses, within the bounds.
BalanceRow Row(int stage, int skill, double losses) {
    std::vector<StageRun> runs(2);
    for (StageRun& r : runs) {
        r.cleared = true;
        r.losses = int(losses);
        r.seconds = 150;
        r.longestCheckpoint = 15;
        r.bossFight = 40;
    }
    BalanceRow row = SumRuns(stage, skill, runs);
    row.losses = losses;
    return row;
}

}  // namespace

TEST(BalanceTargets, LossesMayAtMostDoubleAndTheBoundsHold) {
    struct Case {
        const char* what;
        std::vector<BalanceRow> rows;
        bool met;
        const char* miss;  // part of the report when missed
    };
    BalanceRow longCheckpoint = Row(2, 0, 1);
    longCheckpoint.longestCheckpoint = 20.5f;
    BalanceRow longBoss = Row(1, 2, 0);
    longBoss.longestBossFight = 91;
    BalanceRow uncleared = Row(1, 0, 0);
    uncleared.cleared = 1;
    const Case cases[] = {
        {"a steady climb", {Row(1, 1, 0.5), Row(2, 1, 2), Row(3, 1, 4), Row(4, 1, 8)}, true, ""},
        {"none, then two: none counts as one", {Row(1, 0, 0), Row(2, 0, 2)}, true, ""},
        {"none, then more than two", {Row(1, 0, 0), Row(2, 0, 2.1)}, false, "stage 2 novice"},
        {"a sharp jump", {Row(1, 2, 1), Row(2, 2, 1.5), Row(3, 2, 4)}, false, "stage 3 expert"},
        {"skills are compared each with itself",
         {Row(1, 0, 3), Row(1, 1, 0.5), Row(2, 0, 5), Row(2, 1, 1)},
         true,
         ""},
        {"the average pilot loses more than one ship on stage 1",
         {Row(1, 1, 1.5)},
         false,
         "first stage"},
        {"the novice may lose more on stage 1", {Row(1, 0, 1.5)}, true, ""},
        {"a checkpoint ship past 20 s", {Row(1, 0, 1), longCheckpoint}, false, "checkpoint"},
        {"a boss fight past 90 s", {longBoss}, false, "boss fight"},
        {"a run that did not clear", {uncleared}, false, "not cleared"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string misses;
        EXPECT_EQ(MeetsTargets(c.rows, &misses), c.met) << misses;
        EXPECT_NE(misses.find(c.miss), std::string::npos) << misses;
        EXPECT_EQ(misses.empty(), c.met);
    }
}

TEST(BalanceTargets, RowsSumTheirRuns) {
    std::vector<StageRun> runs(3);
    runs[0] = {true, 0, 100, 1000, 12, 30};
    runs[1] = {true, 3, 130, 1300, 18, 50};
    runs[2] = {false, 1, 160, 700, 9, 70};
    const BalanceRow r = SumRuns(4, 2, runs);
    EXPECT_EQ(r.stage, 4);
    EXPECT_EQ(r.skill, 2);
    EXPECT_EQ(r.runs, 3);
    EXPECT_EQ(r.cleared, 2);
    EXPECT_DOUBLE_EQ(r.losses, 4.0 / 3);
    EXPECT_EQ(r.mostLosses, 3);
    EXPECT_DOUBLE_EQ(r.seconds, 130);
    EXPECT_DOUBLE_EQ(r.score, 1000);
    EXPECT_FLOAT_EQ(r.longestCheckpoint, 18);
    EXPECT_DOUBLE_EQ(r.bossFight, 50);
    EXPECT_FLOAT_EQ(r.longestBossFight, 70);
}
