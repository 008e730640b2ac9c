// The stage text: dump and compile reproduce stage files byte for byte
// (the built one and files with unusual values), the schedule language
// (clock, formations, repeats, labels, checkpoints, the boss), its error
// messages, and the checks a finished game's stage data must pass.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <limits>

#include "game/StageFormat.h"
#include "stage/StageText.h"
#include "util/Stream.h"

namespace {

// Binary mode keeps the bytes free of newline translation, which a byte-for-byte comparison needs.
// A file that cannot be opened gives an empty vector, not an error, so the caller has to check the
// size.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

// Fixes the two names the expected messages depend on: errors begin with "test.zst" and the line,
// and includes are looked up under ".", which is why a missing one is reported as ./missing.zst.
bool Parse(const std::string& text, StageFileDesc* out, std::string* error) {
    return ParseStageText(text, "test.zst", ".", out, error);
}

// Writes, dumps and compiles the dump; the bytes must match.
void ExpectRoundTrip(const StageFileDesc& desc, const std::string& label) {
    // Bytes are compared, not fields, because a NaN never equals itself and -0.0f equals 0.0f: a
    // field comparison would reject the first and miss a lost sign on the second. A failed ASSERT
    // leaves only this helper, so the caller's loop still goes on to its next case.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(StageBytes(desc, &bytes)) << label;
    std::string text;
    ASSERT_TRUE(DumpStageBytes(bytes, &text)) << label;
    std::vector<uint8_t> again;
    std::string error;
    ASSERT_TRUE(CompileStageText(text, label, ".", &again, &error))
        << label << ": " << error << "\n"
        << text;
    EXPECT_EQ(again, bytes) << label << "\n" << text;
}

// The order matters: fighter, wing and big become templates 0, 1 and 2, and the tests below expect
// those indices. Wing takes sprite, weapon and hp from fighter and changes only the pattern, while
// big is the one template with a boss pattern.
const char* kTemplates = R"(
enemy fighter
    sprite 3
    pattern zigzag
    weapon spread
    hp 20
end
enemy wing like fighter
    pattern follow
end
enemy big
    sprite 16
    pattern boss
    hp 900
end
)";

}  // namespace

TEST(ContentStageDump, BuiltStageFileCompilesBackToTheSameBytes) {
    std::vector<uint8_t> bytes = ReadBytes(std::string(ZARNOTH_GAME_DIR) + "/Data/Game.stg");
    // An unreadable file arrives here as no bytes at all, so this stops the test with a clear
    // message before the dump is tried.
    ASSERT_GT(bytes.size(), 1000u) << "the build did not make Data/Game.stg";
    std::string text;
    ASSERT_TRUE(DumpStageBytes(bytes, &text));
    std::vector<uint8_t> again;
    std::string error;
    ASSERT_TRUE(CompileStageText(text, "dump", ".", &again, &error)) << error;
    EXPECT_EQ(again, bytes);
}

// The text form must carry whatever the records hold, sensible or not. CheckStages is deliberately
// not called here, since many of these values break the rules of a playable stage.
TEST(ContentStageDump, UnusualRecordsSurviveTheTextForm) {
    struct Case {
        const char* label;
        StageFileDesc desc;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    {
        StageFileDesc d;
        d.templates.resize(3);
        d.templates[0].present = 0;
        // The present field is kept as a number, not reduced to yes or no: 0 and -4 here, and 9 in
        // a stage below, must come back unchanged.
        d.templates[2].present = -4;
        EnemyTemplateDesc& e = d.templates[1].enemy;
        e.x = -0.0f;
        e.y = std::numeric_limits<float>::infinity();
        // A quiet NaN with extra payload bits. Written as a plain "nan" it would lose them, so the
        // text has to preserve the exact 32-bit pattern.
        e.ySpeed = std::bit_cast<float>(0x7FC01234u);
        e.xSpeed = std::numeric_limits<float>::denorm_min();
        e.fireInterval = std::numeric_limits<float>::max();
        e.homeX = 0.1f + 0.2f;  // not a short decimal
        e.width = -7;
        // The lowest int32 has no positive counterpart in 32 bits, so reading the digits first and
        // negating afterwards in that type would overflow.
        e.hitPoints = std::numeric_limits<int32_t>::min();
        e.weaponType = 2147483647;
        e.entered = 1;
        e.gunLayers = {3, -1, 0, 8};
        d.stages.resize(3);
        d.stages[0].present = 0;
        StageDesc& s = d.stages[1];
        s.present = 9;
        s.reserved1 = -1;
        s.reserved2 = 77;
        s.enemyCount = 12;  // not the number of enemies
        s.background = -3;
        // Far outside the three enemies listed below. Dump and compile must keep the index as it
        // is, neither clamping nor rejecting it.
        s.bossIndex = 99;
        s.checkpointCursor = 5;
        s.checkpoints = {4, 4, -2};
        s.templateIndices = {1, 7, -5};
        s.entryTicks = {0, -9, 2147483647};
        s.startX = {0.5f, -0.0f, std::numeric_limits<float>::quiet_NaN()};
        s.leaderIndices = {-1, 0, 12345};
        // The four lists hold 3, 1, 0 and 2 entries, so each must be written with its own length
        // and not cut or padded to match the others.
        StageDesc& uneven = d.stages[2];  // lists of different lengths
        uneven.templateIndices = {0, 0, 0};
        uneven.entryTicks = {1};
        uneven.startX = {};
        uneven.leaderIndices = {2, 3};
        cases.push_back({"odd values", d});
    }
    for (const Case& c : cases) {
        ExpectRoundTrip(c.desc, c.label);
    }
}

TEST(ContentStageText, ScheduleClockFormationsAndRepeats) {
    std::string text = std::string(kTemplates) + R"(
formation pair T X
    spawn $T $X
    wait 2
    spawn $T {$X + 0.25}
end
define GAP 3
stage "one"
    background 2
    at 10
    pair fighter 0.25          # at 10 and 12; the stage clock stays at 10
    spawn fighter 0.5 after 1  # 11
    repeat I 1 3
        wait $GAP              # 13, 16, 19
        spawn fighter {$I * 0.1}
    end
    spawn fighter 0.9 tick 4
    at 30
    spawn fighter 0.2 as lead checkpoint
    spawn wing 0.3 follows lead
    spawn wing 0.1 follows lead
    at 40
    spawn big 0.3 boss
end
stage "two"
    at 5
    spawn big 0.2 boss
end
)";
    StageFileDesc d;
    std::string error;
    ASSERT_TRUE(Parse(text, &d, &error)) << error;
    ASSERT_EQ(d.templates.size(), 3u);
    EXPECT_EQ(d.templates[1].enemy.movementPattern, 10);
    EXPECT_EQ(d.templates[1].enemy.spriteIndex, 3) << "like copies the template";
    EXPECT_EQ(d.templates[1].enemy.weaponType, 10);
    ASSERT_EQ(d.stages.size(), 2u);
    const StageDesc& s = d.stages[0];
    EXPECT_EQ(s.background, 2);
    // Entries stay in the order of the text, not sorted by tick: the spawn at tick 4 follows the
    // one at 19. The waits inside the repeat add up on the stage clock, 10 + 3 = 13, then 16 and
    // 19, while "after 1" gives 11 without moving it.
    EXPECT_EQ(s.entryTicks, (std::vector<int32_t>{10, 12, 11, 13, 16, 19, 4, 30, 30, 30, 40}));
    EXPECT_EQ(s.templateIndices, (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 2}));
    const std::vector<float> x = {0.25f, 0.5f, 0.5f, 0.1f, 0.2f, 0.3f,
                                  0.9f,  0.2f, 0.3f, 0.1f, 0.3f};
    ASSERT_EQ(s.startX.size(), x.size());
    // Some positions are computed, such as {$X + 0.25} and {$I * 0.1}, so they are compared with a
    // small rounding tolerance instead of exactly.
    for (size_t i = 0; i < x.size(); ++i) {
        EXPECT_FLOAT_EQ(s.startX[i], x[i]) << i;
    }
    // Labels resolve to positions in this stage's enemy list: lead is the eighth spawn, index 7,
    // and both wings store 7. Enemies without a leader store -1.
    EXPECT_EQ(s.leaderIndices, (std::vector<int32_t>{-1, -1, -1, -1, -1, -1, -1, -1, 7, 7, -1}));
    EXPECT_EQ(s.checkpoints, (std::vector<int32_t>{7}));
    EXPECT_EQ(s.bossIndex, 10);
    EXPECT_EQ(s.enemyCount, 11);
    // Enemy indices start again at 0 in each stage, so the only spawn of the second stage is its
    // boss at 0.
    EXPECT_EQ(d.stages[1].bossIndex, 0);
    EXPECT_TRUE(CheckStages(d, &error)) << error;
}

TEST(ContentStageText, WeaponNamesStandForTheStoredNumbers) {
    // The numbers are what stage files hold: a name must never move.
    struct Case {
        const char* weapon;  // the field's text; empty: no weapon field
        int32_t stored;
    };
    const Case cases[] = {
        {"none", 2},   {"drop", 8},   {"aimed", 9},      {"spread", 10}, {"star", 11}, {"spin", 12},
        {"heavy", 13}, {"sweep", 14}, {"slowsweep", 15}, {"21", 21},     {"", 8},
    };
    for (const Case& c : cases) {
        // The empty row leaves a blank line in the enemy block and so checks the default, 8. That
        // differs from writing "none", which stores 2.
        const std::string field = *c.weapon != '\0' ? std::string("    weapon ") + c.weapon : "";
        StageFileDesc d;
        std::string error;
        ASSERT_TRUE(Parse("enemy a\n" + field + "\nend\n", &d, &error)) << c.weapon << error;
        ASSERT_EQ(d.templates.size(), 1u);
        EXPECT_EQ(d.templates[0].enemy.weaponType, c.stored) << c.weapon;
    }
}

TEST(ContentStageText, ErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"stage\n  spawn nobody 0.5\nend", "test.zst:2: no enemy is named nobody"},
        {"enemy a\n  hp 3\nend\nstage\n  spawn a 0.5 follows b\nend",
         "test.zst:5: no enemy is labelled b"},
        {"enemy a\n  speed 1\nend", "test.zst:3: number expected"},
        {"enemy a\n  colour 3\nend", "test.zst:2: 'colour' is not a field of an enemy"},
        {"enemy a\n  pattern sideways\nend", "unknown name 'sideways'"},
        {"enemy a\nend\nenemy a\nend", "test.zst:3: enemy a is defined twice"},
        {"enemy a like b\nend", "no enemy is named b"},
        {"stage\n  at 2.5\nend", "test.zst:2: whole number expected"},
        {"stage\n  spawn 0 0.5\n", "'end' of stage expected"},
        {"formation f A B\n  spawn $A $B\nend\nstage\n  f 0\nend", "needs 2 values"},
        {"formation f A\n  background 1\nend\nstage\n  f 0\nend",
         "'background' belongs to the stage"},
        {"formation f A\n  f $A\nend\nstage\n  f 0\nend", "formations nest too deeply"},
        {"stage\n  repeat I 0 20000\n  end\nend", "repeat range too large"},
        {"stage\n  wait $NOPE\nend", "undefined variable $NOPE"},
        {"enemy a\n  hp bits 0x1\nend", "whole number expected"},
        {"enemy a\n  x bits 12\nend", "bits needs a hexadecimal 32-bit value"},
        {"stage\n  bossindex {1 / 0}\nend", "division by zero"},
        {"include \"missing.zst\"", "cannot read ./missing.zst"},
        {"stage \"A\nend", "test.zst:1: unterminated string"},
    };
    for (const Case& c : cases) {
        StageFileDesc d;
        std::string error;
        EXPECT_FALSE(Parse(c.text, &d, &error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos)
            << "got: " << error << "\nfor: " << c.text;
        // Several rows define a complete enemy before the failing line, so this shows that the
        // parts already read are not handed out either.
        EXPECT_TRUE(d.templates.empty() && d.stages.empty()) << "a failed parse leaves nothing";
    }
}

TEST(ContentStageText, ChecksOfAFinishedGame) {
    struct Case {
        // Each body must parse, because these are mistakes the parser accepts and only CheckStages
        // reports. The clock starts at 0, so a boss spawned there makes a fighter at tick 5 too
        // late, whereas a wing entering on the boss's own tick passes.
        const char* stage;    // the body of one stage, after kTemplates
        const char* problem;  // nullptr: passes
    };
    const Case cases[] = {
        {"spawn fighter 0.1\nspawn big 0.3 boss", nullptr},
        {"spawn fighter 0.1", "no boss"},
        {"spawn big 0.3\nspawn fighter 0.1 boss", "does not fly a boss pattern"},
        {"spawn big 0.3 boss\nspawn fighter 0.1 tick 5", "enemy 1 enters after the boss"},
        {"at 5\nspawn big 0.3 boss as b\nspawn wing 0.1 follows b", nullptr},
        {"spawn wing 0.1\nspawn big 0.3 boss", "follower without a leader"},
        {"spawn 7 0.1\nspawn big 0.3 boss", "names a template that does not exist"},
        {"spawn fighter 0.1 leader 9\nspawn big 0.3 boss", "follows an enemy that does not exist"},
        {"spawn fighter 0.1 as a\nspawn wing 0.2 follows a checkpoint\nspawn big 0.3 boss",
         "is a follower"},
        {"at 3\nspawn fighter 0.1 checkpoint\nat 1\nspawn fighter 0.2 checkpoint\nat 9\nspawn big "
         "0.3 boss",
         "enters before the checkpoint listed ahead of it"},
        {"spawn fighter 0.1\nspawn big 0.3 boss\ncheckpoints [0 0]", "is a checkpoint twice"},
        {"spawn fighter 0.1 tick -1\nspawn big 0.3 boss", "enters before the stage starts"},
        {"spawn big 0.3 boss\ncount 4", "lists differ in length"},
    };
    for (const Case& c : cases) {
        StageFileDesc d;
        std::string error;
        ASSERT_TRUE(Parse(std::string(kTemplates) + "stage\n" + c.stage + "\nend\n", &d, &error))
            << c.stage << ": " << error;
        // Emptied so that the search below can match only text written by CheckStages.
        error.clear();
        bool ok = CheckStages(d, &error);
        if (c.problem == nullptr) {
            EXPECT_TRUE(ok) << c.stage << ": " << error;
        } else {
            EXPECT_FALSE(ok) << c.stage;
            EXPECT_NE(error.find(c.problem), std::string::npos)
                << "got: " << error << "\nfor: " << c.stage;
        }
    }
    // A description without any stage must fail too, rather than pass because there was nothing to
    // check.
    StageFileDesc none;
    std::string error;
    EXPECT_FALSE(CheckStages(none, &error));
    EXPECT_NE(error.find("no stages"), std::string::npos);
}
