// The stage file: writing a description and reading it back, the bytes of
// the layout, and malformed files.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "game/EnemyShip.h"
#include "game/StageFormat.h"
#include "game/StageWriter.h"
#include "util/Stream.h"

namespace {

// Covers the kinds of slot the format knows: present, empty, and present with an unusual flag.
// Other tests rely on this order: they read template 0 as the full one, slot 1 as the empty one,
// and measure templates 0 and 2 to find offsets.
StageFileDesc SampleFile() {
    StageFileDesc file;
    TemplateSlotDesc first;
    first.enemy.spriteIndex = 7;
    first.enemy.hitPoints = 640;
    first.enemy.weaponType = 14;
    first.enemy.movementPattern = 6;
    first.enemy.scoreValue = 500;
    first.enemy.leftReach = 0.25f;
    first.enemy.fireDelay = 1.25f;
    first.enemy.gunLayers = {1, 3};
    file.templates.push_back(first);
    TemplateSlotDesc empty;
    empty.present = 0;
    file.templates.push_back(empty);
    TemplateSlotDesc odd;
    odd.present = -5;  // any nonzero flag means present, and is kept
    odd.enemy.movementPattern = 10;
    file.templates.push_back(odd);

    StageDesc stage;
    stage.reserved1 = 11;
    stage.enemyCount = 99;  // stored as is; the game counts the lists
    stage.reserved2 = 22;
    stage.background = 3;
    stage.bossIndex = 1;
    stage.checkpointCursor = 4;
    // One element here against two in the lists below, so a reader that used a single count for
    // the five lists would lose its place.
    stage.checkpoints = {0};
    stage.templateIndices = {0, 2};
    stage.entryTicks = {0, 12};
    stage.startX = {0.25f, 0.75f};
    stage.leaderIndices = {-1, 0};
    file.stages.push_back(stage);
    StageDesc missing;
    // An absent stage still takes up an element of the list, so the stages after it would keep
    // their indices.
    missing.present = 0;
    file.stages.push_back(missing);
    return file;
}

// A failed write is recorded as a test failure, but the bytes are returned anyway; ASSERT_TRUE
// cannot be used in a function that returns a value.
std::vector<uint8_t> Write(const StageFileDesc& file) {
    MemoryOutStream out;
    EXPECT_TRUE(WriteStages(out, file));
    return out.Bytes();
}

// Copies the four bytes because the offset need not be aligned for an int32_t. The caller must
// keep offset + 4 within the vector, as nothing is checked here.
int32_t IntAt(const std::vector<uint8_t>& bytes, size_t offset) {
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

}  // namespace

TEST(StageFileTest, WrittenFileReadsBackToTheSameBytes) {
    const std::vector<uint8_t> bytes = Write(SampleFile());
    MemoryInStream in(bytes.data(), bytes.size());
    StageFileDesc read;
    ASSERT_EQ(ReadStages(in, &read), StageReadResult::Ok);

    ASSERT_EQ(read.templates.size(), 3u);
    EXPECT_EQ(read.templates[0].enemy.hitPoints, 640);
    EXPECT_EQ(read.templates[0].enemy.gunLayers, (std::vector<int32_t>{1, 3}));
    EXPECT_FLOAT_EQ(read.templates[0].enemy.fireDelay, 1.25f);
    EXPECT_EQ(read.templates[1].present, 0);
    EXPECT_EQ(read.templates[2].present, -5);
    ASSERT_EQ(read.stages.size(), 2u);
    EXPECT_EQ(read.stages[0].enemyCount, 99);
    EXPECT_EQ(read.stages[0].checkpointCursor, 4);
    EXPECT_EQ(read.stages[0].leaderIndices, (std::vector<int32_t>{-1, 0}));
    EXPECT_EQ(read.stages[0].startX, (std::vector<float>{0.25f, 0.75f}));
    EXPECT_EQ(read.stages[1].present, 0);

    // Writing the result again compares the whole file, so a field that is not checked by name
    // above still shows up if the reader loses or changes it.
    EXPECT_EQ(Write(read), bytes);
}

TEST(StageFileTest, LayoutOfSlotsAndStageRecord) {
    StageFileDesc file;
    TemplateSlotDesc empty;
    empty.present = 0;
    file.templates.push_back(empty);
    StageDesc stage;
    stage.reserved1 = 1;
    stage.enemyCount = 2;
    stage.reserved2 = 3;
    stage.background = 4;
    stage.bossIndex = 5;
    stage.checkpointCursor = 6;
    stage.checkpoints = {7};
    stage.templateIndices = {8};
    stage.entryTicks = {9};
    stage.startX = {0.5f};
    stage.leaderIndices = {10};
    file.stages.push_back(stage);
    const std::vector<uint8_t> bytes = Write(file);

    // T, one empty slot, S, the present flag, six values, five lists of one.
    ASSERT_EQ(bytes.size(), static_cast<size_t>(4 * (1 + 1 + 1 + 1 + 6 + 5 * 2)));
    // The first 17 words: T, the empty slot's flag, S, the stage's flag, the values 1 to 6, then
    // count and element for checkpoints (7), template indices (8) and entry ticks (9), and last
    // the count of startX. The different values reveal any swapped fields.
    const std::vector<int32_t> expected = {1, 0, 1, 1, 1, 2, 3, 4, 5, 6, 1, 7, 1, 8, 1, 9, 1};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(IntAt(bytes, 4 * i), expected[i]) << "word " << i;
    }
    float startX = 0.0f;
    // Word 17 holds a float, so its bytes are copied into one instead of being compared as an
    // integer. Words 18 and 19 are the count and element of the leader list, which end the 80-byte
    // file.
    std::memcpy(&startX, bytes.data() + 4 * expected.size(), 4);
    EXPECT_EQ(startX, 0.5f);
    EXPECT_EQ(IntAt(bytes, 4 * (expected.size() + 1)), 1);
    EXPECT_EQ(IntAt(bytes, 4 * (expected.size() + 2)), 10);
}

TEST(StageFileTest, TemplateRecordIsTheEnemysOwnRecord) {
    // The enemy class loads a template record written by the stage writer,
    // field for field.
    StageFileDesc file = SampleFile();
    const std::vector<uint8_t> bytes = Write(file);
    MemoryInStream in(bytes.data() + 8, bytes.size() - 8);  // past T and the flag
    EnemyShip ship;
    ASSERT_TRUE(ship.Load(in));
    EXPECT_EQ(ship.spriteIndex, 7);
    EXPECT_EQ(ship.hitPoints, 640);
    EXPECT_EQ(ship.weaponType, 14);
    EXPECT_EQ(ship.movementPattern, 6);
    EXPECT_EQ(ship.scoreValue, 500);
    EXPECT_EQ(ship.gunLayers, (std::vector<int32_t>{1, 3}));
    EXPECT_FLOAT_EQ(ship.leftReach, 0.25f);
    EXPECT_EQ(ship.BulletCount(), 0);
    // The next slot's flag follows the record directly.
    int32_t flag = 1;
    ASSERT_TRUE(ReadInt32(in, &flag));
    EXPECT_EQ(flag, 0);
}

TEST(StageFileTest, MalformedFilesAreRefusedWhole) {
    const std::vector<uint8_t> good = Write(SampleFile());
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // Returns a copy of the good file with one 4-byte word replaced, so each such case has a
    // single fault.
    auto withWord = [&](size_t offset, int32_t value) {
        std::vector<uint8_t> bytes = good;
        std::memcpy(bytes.data() + offset, &value, 4);
        return bytes;
    };
    // Offset of the stage count: T, three flags, two records.
    MemoryOutStream one;
    EnemyShip ship;
    // The length of a record is measured by saving a ship, not written as a number, since the gun
    // layer list makes it vary.
    ToEnemyShip(SampleFile().templates[0].enemy, &ship);
    ship.Save(one);
    const size_t firstRecord = one.Bytes().size();
    MemoryOutStream two;
    ToEnemyShip(SampleFile().templates[2].enemy, &ship);
    ship.Save(two);
    // In order: T, the first flag and its record, the empty slot's flag alone, then the third flag
    // and its record.
    const size_t stageCountAt = 4 + 4 + firstRecord + 4 + 4 + two.Bytes().size();
    // Past the stage count, the first stage's flag and its six 4-byte values, which leads to the
    // count of the checkpoint list.
    const size_t checkpointsAt = stageCountAt + 4 + 4 + 24;

    // The oversized counts must be refused by comparing them with the bytes left. 0x40000000
    // elements of 4 bytes make 2^32, which wraps to 0 in 32-bit arithmetic and would then look as
    // if it fitted.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"cut in the middle", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"last byte missing", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"negative template count", withWord(0, -1)},
        {"template count beyond the data", withWord(0, 0x7FFFFFFF)},
        {"negative stage count", withWord(stageCountAt, -3)},
        {"stage count beyond the data", withWord(stageCountAt, 1000000)},
        {"negative list count", withWord(checkpointsAt, -1)},
        {"list count beyond the data", withWord(checkpointsAt, 0x40000000)},
    };
    for (const Case& c : cases) {
        MemoryInStream in(c.bytes.data(), c.bytes.size());
        // Starts out filled, so the check for empty lists shows that a refused read clears what
        // the caller passed in.
        StageFileDesc read = SampleFile();
        EXPECT_EQ(ReadStages(in, &read), StageReadResult::Malformed) << c.name;
        EXPECT_TRUE(read.templates.empty() && read.stages.empty()) << c.name;
    }
}

TEST(StageFileTest, BytesAfterTheLastStageAreReported) {
    std::vector<uint8_t> bytes = Write(SampleFile());
    bytes.push_back(0);
    MemoryInStream in(bytes.data(), bytes.size());
    StageFileDesc read;
    // Unlike a malformed file, this one keeps what was read: the extra byte changes the result
    // code, but both stages are there.
    EXPECT_EQ(ReadStages(in, &read), StageReadResult::TrailingData);
    EXPECT_EQ(read.stages.size(), 2u);
}

TEST(StageFileTest, WriterRefusesMoreGunLayersThanAShipKeeps) {
    StageFileDesc file = SampleFile();
    // Nothing else in the sample changes, and the unchanged sample can be written, so the refusal
    // comes from the nine layers alone.
    file.templates[0].enemy.gunLayers.assign(9, 0);
    MemoryOutStream out;
    EXPECT_FALSE(WriteStages(out, file));
}
