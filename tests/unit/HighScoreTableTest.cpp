// The high-score table: the default table, the insertion rule, the text
// the screen shows, and the file with damaged records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/HighScoreTable.h"
#include "support/FrontFixture.h"
#include "util/Stream.h"

namespace {

// The tests fill a table by defaults, by hand or from a byte stream, change it, and compare its
// scores and names as plain lists. Entries run from the lowest score to the highest, so index 0 is
// the one a new score pushes out, and the screen text lists them in reverse. Reading mends damaged
// input instead of failing, so those tests compare the resulting content. Expected file content is
// built with ScoreRecord and compared byte for byte.
std::vector<int> Scores(const HighScoreTable& table) {
    std::vector<int> scores;
    for (const HighScoreEntry& entry : table.entries) {
        scores.push_back(entry.score);
    }
    return scores;
}

// Same order as Scores, so an index means the same entry in both lists.
std::vector<std::string> Names(const HighScoreTable& table) {
    std::vector<std::string> names;
    for (const HighScoreEntry& entry : table.entries) {
        names.push_back(entry.name.CStr());
    }
    return names;
}

const std::vector<int> kDefaultScores = {3000, 5000, 7000, 10000, 20000};

struct InsertCase {
    const char* what;
    std::vector<int> before;  // the table's scores
    int score;
    std::vector<int> scores;
    // Also stands for the expected answer of Qualifies, which is true exactly when this is not
    // negative.
    int newAt;  // index of the new entry, -1 when it did not get in
};

// A score goes in only above 0 and above the lowest entry, also when that
// entry is below 0 (nothing the game writes).
TEST(HighScoreTable, AScoreGoesInOnlyAboveTheLowestAndBelowEqualOlderScores) {
    const std::vector<int> negative = {-50, 10, 20, 30, 40};
    // With 7000 filed, 3000 drops out and the new entry takes index 1, under the older 7000 at
    // index 2. The earlier player thus stays ahead in the list on screen.
    const InsertCase cases[] = {
        {"equal to the lowest: not in", kDefaultScores, 3000, kDefaultScores, -1},
        {"one point more replaces the lowest",
         kDefaultScores,
         3001,
         {3001, 5000, 7000, 10000, 20000},
         0},
        {"equal to a middle score: below it",
         kDefaultScores,
         7000,
         {5000, 7000, 7000, 10000, 20000},
         1},
        {"above everything: at the end",
         kDefaultScores,
         50000,
         {5000, 7000, 10000, 20000, 50000},
         4},
        {"negative", kDefaultScores, -5, kDefaultScores, -1},
        {"0 under a negative lowest entry", negative, 0, negative, -1},
        {"below 0, above a negative lowest entry", negative, -10, negative, -1},
        {"1 under a negative lowest entry", negative, 1, {1, 10, 20, 30, 40}, 0},
    };
    for (const InsertCase& c : cases) {
        SCOPED_TRACE(c.what);
        HighScoreTable table;
        for (int score : c.before) {
            // Entries are added directly because Insert would refuse the scores below 0. They all
            // share one name, so the new entry can be found by its own.
            table.entries.push_back({score, "OLD"});
        }
        // Has to be asked before Insert, which raises the lowest score: once 3001 is in, 3001 no
        // longer qualifies.
        EXPECT_EQ(table.Qualifies(c.score), c.newAt >= 0);
        // Called for scores that do not qualify as well; Insert must then leave the table
        // untouched by itself.
        table.Insert(c.score, "NEW");
        EXPECT_EQ(Scores(table), c.scores);
        for (int i = 0; i < HighScoreTable::kSize; ++i) {
            EXPECT_EQ(Names(table)[i] == "NEW", i == c.newAt) << i;
        }
    }
}

TEST(HighScoreTable, FiledNamesKeepPrintableCharactersOnly) {
    HighScoreTable table;
    table.SetDefault();
    // The literal is split after \x7F because C, D, E and F are hex digits and would be read as
    // part of the escape. Each unprintable character becomes one '?', and the name is cut to 18:
    // four characters, then the 14 letters C to P. 9000 lands at index 2, between 7000 and 10000.
    table.Insert(9000, String("A\tB\x7F") + "CDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(Names(table)[2], "A?B?CDEFGHIJKLMNOP");
}

TEST(HighScoreTable, TextListsTheHighestFirstUnderTheHeading) {
    HighScoreTable table;
    table.SetDefault();
    // 8000 pushes out 3000, so the text has five entries and the lowest default is gone.
    table.Insert(8000, "ACE");
    const std::string text = table.Text().CStr();
    EXPECT_EQ(text,
              "High Scores\r\n\r\nLevel 1 :\r\n\r\n"
              "ZOQ\r\nScore :     20000\r\n\r\n"
              "ZOQ\r\nScore :     10000\r\n\r\n"
              "ACE\r\nScore :     8000\r\n\r\n"
              "ZOQ\r\nScore :     7000\r\n\r\n"
              "ZOQ\r\nScore :     5000\r\n\r\n"
              "\r\n");
}

TEST(HighScoreTable, WritesFiveRecordsInTableOrderAndReadsThemBack) {
    HighScoreTable table;
    table.SetDefault();
    // The table itself accepts an empty name, which is written as length 0 followed directly by
    // the score.
    table.Insert(6000, "");
    MemoryOutStream out;
    ASSERT_TRUE(table.WriteTo(out));
    EXPECT_EQ(out.Bytes(),
              JoinBytes({ScoreRecord("ZOQ", 5000), ScoreRecord("", 6000), ScoreRecord("ZOQ", 7000),
                         ScoreRecord("ZOQ", 10000), ScoreRecord("ZOQ", 20000)}));

    HighScoreTable back;
    // The stream reads from the bytes held by out, which must stay alive and unchanged until
    // ReadFrom is done.
    MemoryInStream in(out.Bytes().data(), out.Bytes().size());
    back.ReadFrom(in);
    EXPECT_EQ(Scores(back), Scores(table));
    EXPECT_EQ(Names(back), Names(table)) << "a name length of 0 is an empty name";
}

struct DamageCase {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<int> scores;
    std::vector<std::string> names;
};

TEST(HighScoreTable, DamagedRecordsAndTheOnesAfterThemComeFromTheDefaultTableInOrder) {
    const std::vector<uint8_t> two = JoinBytes({ScoreRecord("AL", 100), ScoreRecord("BO", 200)});
    // Builds two good records followed by a length field and 300 bytes of filler. The filler is
    // longer than 256, so that case is turned down for its length and not because the data ran
    // out.
    auto withLength = [&](int32_t length) {
        std::vector<uint8_t> bytes = two;
        PutInt32(&bytes, length);
        bytes.insert(bytes.end(), 300, 'x');
        return bytes;
    };
    const std::string long20 = "ABCDEFGHIJKLMNOPQRST";
    // A record is a 4-byte length, low byte first, then the name and a 4-byte score. From the
    // first damaged record on, each position takes the default of the same index, and then the
    // table is sorted: 15000 and 30000 followed by the defaults 7000, 10000 and 20000 give 7000,
    // 10000, 15000, 20000, 30000. Equal scores keep their file order. A name of up to 255 bytes is
    // consumed whole before it is cut to 18; stopping at 18 would start the next record in the
    // middle of the name.
    const DamageCase cases[] = {
        {"empty file", {}, kDefaultScores, {"ZOQ", "ZOQ", "ZOQ", "ZOQ", "ZOQ"}},
        {"ends after two records",
         two,
         {100, 200, 7000, 10000, 20000},
         {"AL", "BO", "ZOQ", "ZOQ", "ZOQ"}},
        {"ends inside a name",
         JoinBytes({two, {5, 0, 0, 0, 'A', 'B'}}),
         {100, 200, 7000, 10000, 20000},
         {"AL", "BO", "ZOQ", "ZOQ", "ZOQ"}},
        {"ends inside a score",
         JoinBytes({two, {1, 0, 0, 0, 'A', 1, 2}}),
         {100, 200, 7000, 10000, 20000},
         {"AL", "BO", "ZOQ", "ZOQ", "ZOQ"}},
        {"negative name length",
         withLength(-1),
         {100, 200, 7000, 10000, 20000},
         {"AL", "BO", "ZOQ", "ZOQ", "ZOQ"}},
        {"name length above 255",
         withLength(256),
         {100, 200, 7000, 10000, 20000},
         {"AL", "BO", "ZOQ", "ZOQ", "ZOQ"}},
        {"huge name length",
         withLength(0x7FFFFFFF),
         {100, 200, 7000, 10000, 20000},
         {"AL", "BO", "ZOQ", "ZOQ", "ZOQ"}},
        {"defaults fall between read scores: back in order",
         JoinBytes({ScoreRecord("HI", 15000), ScoreRecord("MAX", 30000)}),
         {7000, 10000, 15000, 20000, 30000},
         {"ZOQ", "ZOQ", "HI", "ZOQ", "MAX"}},
        {"an edited file out of order is sorted, equal scores kept in file order",
         JoinBytes({ScoreRecord("C", 300), ScoreRecord("A", 100), ScoreRecord("B1", 200),
                    ScoreRecord("B2", 200), ScoreRecord("D", 400)}),
         {100, 200, 200, 300, 400},
         {"A", "B1", "B2", "C", "D"}},
        {"a long name is cut to 18",
         JoinBytes({ScoreRecord(long20, 1), ScoreRecord("B", 2), ScoreRecord("C", 3),
                    ScoreRecord("D", 4), ScoreRecord("E", 5)}),
         {1, 2, 3, 4, 5},
         {long20.substr(0, 18), "B", "C", "D", "E"}},
        {"a score below 0 reads as 0",
         JoinBytes({ScoreRecord("A", -7), ScoreRecord("B", 2), ScoreRecord("C", 3),
                    ScoreRecord("D", 4), ScoreRecord("E", 5)}),
         {0, 2, 3, 4, 5},
         {"A", "B", "C", "D", "E"}},
        {"bytes the font cannot draw become '?'",
         JoinBytes({ScoreRecord(std::string("N\0L\x1B\xFF", 5), 1), ScoreRecord("B", 2),
                    ScoreRecord("C", 3), ScoreRecord("D", 4), ScoreRecord("E", 5)}),
         {1, 2, 3, 4, 5},
         {"N?L??", "B", "C", "D", "E"}},
        {"a 255-character name is still read",
         JoinBytes({ScoreRecord(std::string(255, 'n'), 1), ScoreRecord("B", 2), ScoreRecord("C", 3),
                    ScoreRecord("D", 4), ScoreRecord("E", 5)}),
         {1, 2, 3, 4, 5},
         {std::string(18, 'n'), "B", "C", "D", "E"}},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        HighScoreTable table;
        // For the empty file the pointer may be null, with a size of 0.
        MemoryInStream in(c.bytes.data(), c.bytes.size());
        table.ReadFrom(in);
        EXPECT_EQ(Scores(table), c.scores);
        EXPECT_EQ(Names(table), c.names);
    }
}

using HighScoreFile = FrontFixture;

TEST_F(HighScoreFile, AMissingFileGivesTheDefaultTableAndSavingCreatesIt) {
    HighScoreTable table;
    // Load reports the missing file through its status but still leaves a usable default table
    // behind.
    EXPECT_EQ(table.Load(GamePath("Data\\Highscore.dat")), PlayerFileStatus::Missing);
    EXPECT_EQ(Scores(table), kDefaultScores);
    ASSERT_TRUE(table.Save(GamePath("Data\\Highscore.dat")));
    // This is the file just saved; the game's paths use backslashes, the fixture's helpers forward
    // slashes.
    const std::vector<uint8_t> bytes = ReadBytes("Data/Highscore.dat");
    EXPECT_EQ(bytes, JoinBytes({ScoreRecord("ZOQ", 3000), ScoreRecord("ZOQ", 5000),
                                ScoreRecord("ZOQ", 7000), ScoreRecord("ZOQ", 10000),
                                ScoreRecord("ZOQ", 20000)}));
    // A new table has no entries until it is loaded or set to the defaults. Saving it then fails
    // without creating a file, so an existing table could not be replaced by an empty one this
    // way.
    HighScoreTable empty;
    EXPECT_FALSE(empty.Save(GamePath("Data\\Other.dat"))) << "nothing to write";
    EXPECT_FALSE(Exists("Data/Other.dat"));
}

}  // namespace
