// The sounds step of the Data build: every score in assets/sounds becomes
// the file it names, the same bytes every time; clashing names, broken
// scores and failed writes stop the build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "kit/TestScratch.h"
#include "sound/WaveFile.h"
#include "synth/SynthBuild.h"
#include "util/Stream.h"

namespace fs = std::filesystem;

namespace {

// Each test works in a scratch folder of its own that stands in for the assets folder. Score fills
// its sounds folder, and Build runs the step with a writer that keeps the files in memory.
class SynthBuildTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets = kit::FreshScratchFolder("synth_build");
        fs::create_directories(assets / "sounds");
    }
    void TearDown() override { fs::remove_all(assets); }

    void Score(const std::string& file, const std::string& output, const std::string& extra = "") {
        std::ofstream(assets / "sounds" / file)
            << "sound " << output << "\nrate 11025\nbits 8\ntempo 60\n"
            << extra
            << "patch p\n  wave square\n  env 0.001 0.1 0 0.01\nend\n"
               "track t patch=p\n  c5:0.1s\nend\n";
    }

    // Runs the step; the files it handed over, by name.
    bool Build(std::map<std::string, std::vector<uint8_t>>* files, std::string* error,
               int failAt = -1) {
        int count = 0;
        auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes,
                         std::string* e) {
            // failAt counts writes from 0: with 1 the first file is stored and the second refused.
            // The default of -1 matches no write.
            if (count++ == failAt) {
                *e = "cannot write " + name;
                return false;
            }
            (*files)[name] = bytes;
            return true;
        };
        return BuildSounds(assets.string(), write, error);
    }

    fs::path assets;
};

TEST_F(SynthBuildTest, EveryScoreBecomesItsWaveFileTheSameEachTime) {
    Score("a.score", "Hit.wav");
    Score("b.score", "Ping.wav", "hold whole\n");
    // A file without the .score ending must be passed over; the count of two files below proves
    // it.
    std::ofstream(assets / "sounds" / "notes.txt") << "not a score";
    std::map<std::string, std::vector<uint8_t>> files;
    std::string error;
    ASSERT_TRUE(Build(&files, &error)) << error;
    ASSERT_EQ(files.size(), 2u);
    for (const auto& [name, bytes] : files) {
        const fs::path path = assets / name;
        // The head reader needs a file on disk. It goes beside the sounds folder, not into it, so
        // the second build sees the same input.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        FileInStream file(path.string().c_str());
        WaveFileInfo info;
        ASSERT_TRUE(ReadWaveFileHead(file, &info)) << name;
        EXPECT_EQ(info.format.samplesPerSec, 11025u) << name;
        EXPECT_EQ(info.format.bitsPerSample, 8) << name;
        // One byte a sample at 11025 Hz makes 0.1 s about 1100 bytes; the bound leaves room for a
        // trimmed tail.
        EXPECT_GT(info.dataLength, 500u) << name;  // about 0.1 s
        // The samples end the file, apart from the pad byte that RIFF asks for after an odd
        // length.
        EXPECT_EQ(info.dataOffset + info.dataLength + (info.dataLength & 1), bytes.size()) << name;
    }
    std::map<std::string, std::vector<uint8_t>> again;
    ASSERT_TRUE(Build(&again, &error)) << error;
    EXPECT_EQ(again, files);

    // No sounds folder: nothing to build, and no failure.
    fs::remove_all(assets / "sounds");
    // Build adds to the map without emptying it, so the earlier files would spoil the check below.
    files.clear();
    EXPECT_TRUE(Build(&files, &error));
    EXPECT_TRUE(files.empty());
}

TEST_F(SynthBuildTest, StopsOnClashesBrokenScoresAndFailedWrites) {
    struct Case {
        const char* second;  // the second score's output, or its text
        int failAt;
        const char* error;
    };
    // In order: names that differ just by case clash, the second write fails, about 1100 bytes are
    // too few to stream, and an unknown setting is reported with its line.
    const Case cases[] = {
        {"hit.wav", -1, "b.score: another score also makes hit.wav"},
        {"Ping.wav", 1, "cannot write Ping.wav"},
        {"Ping.wav\nhold stream", -1, "bytes of samples; a streamed sound needs more than 12288"},
        {"Ping.wav\nwave 3", -1, "b.score:2: unknown setting wave"},
    };
    for (const Case& c : cases) {
        Score("a.score", "Hit.wav");
        Score("b.score", c.second);
        std::map<std::string, std::vector<uint8_t>> files;
        std::string error;
        EXPECT_FALSE(Build(&files, &error, c.failAt)) << c.second;
        // A part of the message is enough, since the full text can also hold a path or an exact
        // byte count.
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
    }
}

}  // namespace
