// The data compiler's build: the same sources give the same bytes, the
// game's own files are never touched, sheets hold exactly their pictures,
// pixel-art sources parse or fail with a line, and labels are laid out
// exactly as the game's font lays out text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "Build.h"
#include "Shots.h"
#include "art/FontBaker.h"
#include "art/PixelArt.h"
#include "art/Sheets.h"
#include "font/BitmapFont.h"
#include "gfx/Surface.h"
#include "kit/TestScratch.h"

namespace fs = std::filesystem;

namespace {

class BuildFolder : public ::testing::Test {
protected:
    void SetUp() override { root = kit::FreshScratchFolder("zdc"); }
    void TearDown() override { fs::remove_all(root); }

    static std::map<std::string, std::vector<uint8_t>> Files(const fs::path& dir) {
        std::map<std::string, std::vector<uint8_t>> files;
        for (const auto& e : fs::directory_iterator(dir)) {
            std::ifstream in(e.path(), std::ios::binary);
            files[e.path().filename().string()] = std::vector<uint8_t>(
                (std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
        return files;
    }
    static void Write(const fs::path& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    BuildOptions Options(const std::string& data) const {
        BuildOptions o;
        o.assetsDir = std::string(ZARNOTH_SOURCE_DIR) + "/assets";
        o.dataDir = (root / data).string();
        o.stampPath = (root / (data + ".stamp")).string();
        o.fontPath = ZARNOTH_FONT;
        o.boldFontPath = ZARNOTH_BOLD_FONT;
        return o;
    }

    fs::path root;
};

TEST_F(BuildFolder, SameSourcesGiveTheSameBytes) {
    std::string error;
    ASSERT_TRUE(BuildData(Options("a"), &error)) << error;
    ASSERT_TRUE(BuildData(Options("b"), &error)) << error;
    auto a = Files(root / "a"), b = Files(root / "b");
    EXPECT_EQ(a, b);
    EXPECT_TRUE(a.count("Shooting.gan") && a.count("FONT.BMP") && a.count("FONTBLACK.BMP") &&
                a.count("COMPANYLOGO.BMP"));
    // And the same as the build's own Data.
    auto built = Files(fs::path(ZARNOTH_GAME_DIR) / "Data");
    for (const auto& [name, bytes] : a)
        EXPECT_EQ(built[name], bytes) << name;
}

TEST_F(BuildFolder, GameFilesAreKeptAndStaleOutputRemoved) {
    fs::create_directories(root / "d");
    const char* own[] = {"Sound.dat", "Continue.dat", "Highscore.dat", "SOUND.DAT", "settings.ini"};
    for (const char* name : own)
        Write(root / "d" / name, std::string("keep ") + name);
    Write(root / "d" / "Old.bmp", "from an earlier build");
    Write(root / "d" / "Mine.txt", "not the compiler's");
    // An earlier build claims to have written some of them.
    Write(root / "d.stamp",
          "Old.bmp\nSound.dat\nContinue.dat\nHighscore.dat\nsettings.ini\n../outside\n");
    Write(root / "outside", "outside");
    std::string error;
    ASSERT_TRUE(BuildData(Options("d"), &error)) << error;
    for (const char* name : own) {
        std::ifstream in(root / "d" / name);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, std::string("keep ") + name);
    }
    EXPECT_FALSE(fs::exists(root / "d" / "Old.bmp"));
    EXPECT_TRUE(fs::exists(root / "d" / "Mine.txt"));
    EXPECT_TRUE(fs::exists(root / "outside"));
    EXPECT_TRUE(IsGameOwnedFile("highscore.DAT"));
    EXPECT_FALSE(IsGameOwnedFile("Shooting.gan"));
}

TEST(CompilerSheets, EachRecordShowsItsPictureInTheDecodedSheet) {
    auto picture = [](const std::string& name, const std::string& sheet, int w, int h,
                      uint32_t seed, bool holes) {
        Image img(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                uint32_t v = (x * 37 + y * 11 + seed * 101) & 0xFF;
                img.At(x, y) =
                    holes && (x + y) % 3 == 0 ? 0u : Opaque((v << 16) | (seed << 8) | (255 - v));
            }
        }
        return SheetPicture{name, sheet, img};
    };
    std::vector<SheetPicture> pics = {
        picture("a", "S", 40, 30, 1, false),
        picture("b", "S", 200, 20, 2, true),
        picture("c", "S", 90, 700, 3, false),
        picture("d", "S", 200, 700, 4, true),  // needs a second page
        picture("e", "T", 10, 10, 5, true),
        picture("magenta", "T", 3, 3, 6, false),
    };
    pics.back().image = Image(3, 3, Opaque(kSheetKey));  // an opaque pixel in the key colour
    std::vector<EncodedFile> files;
    std::map<std::string, PictureDesc> records;
    std::string error;
    ASSERT_TRUE(BuildSheets(pics, {{"S", 256}}, &files, &records, &error)) << error;
    std::map<std::string, Surface> sheets;
    for (const EncodedFile& f : files) {
        ASSERT_TRUE(sheets[f.name].LoadFromBmpMemory(f.bytes.data(), f.bytes.size())) << f.name;
    }
    EXPECT_EQ(sheets.size(), 3u);  // S.bmp, S2.bmp, T.bmp
    for (const SheetPicture& p : pics) {
        const PictureDesc& d = records.at(p.name);
        std::string file = std::string(d.bitmap.CStr()).substr(5);  // after "Data\"
        ASSERT_TRUE(sheets.count(file)) << d.bitmap.CStr();
        const Surface& s = sheets[file];
        ASSERT_EQ(d.right - d.left + 1, p.image.width);
        ASSERT_EQ(d.bottom - d.top + 1, p.image.height);
        std::vector<uint16_t> expected = ToRgb565(p.image, kSheetKey, 0);
        bool anyKey = false;
        for (int y = 0; y < p.image.height; ++y) {
            for (int x = 0; x < p.image.width; ++x) {
                uint16_t px = s.PixelAt(d.left + x, d.top + y);
                ASSERT_EQ(px, expected[size_t(y) * p.image.width + x])
                    << p.name << " " << x << "," << y;
                anyKey |= px == Color(kSheetKey).ToPixel();
            }
        }
        EXPECT_EQ(d.transparent != 0, anyKey) << p.name;
    }
}

TEST(CompilerPixelArt, PicturesAndMistakes) {
    std::vector<NamedImage> out;
    std::string error;
    ASSERT_TRUE(ParsePixText(
        "# two pictures\npicture a\npalette\n. none\nx FF0000\n  # half white\nh 80FFFFFF\n"
        "g #00FF00\ngrid\n.x\nhg\nend\npicture b\ngrid\nxx\nend\n",
        "t.pix", &out, &error))
        << error;
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].image.width, 2);
    EXPECT_EQ(out[0].image.At(0, 0), 0u);
    EXPECT_EQ(out[0].image.At(1, 0), 0xFFFF0000u);
    EXPECT_EQ(out[0].image.At(0, 1), 0x80FFFFFFu);
    EXPECT_EQ(out[0].image.At(1, 1), 0xFF00FF00u);  // #RRGGBB is a colour, not a comment
    EXPECT_EQ(out[1].image.At(1, 0), 0xFFFF0000u);  // the palette carries over
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"picture a\npalette\nx FF0000\ngrid\nxx\nx\nend\n",
         "t.pix:6: row 2 of a has 1 columns, not 2"},
        {"picture a\npalette\nx FF0000\ngrid\nxy\nend\n",
         "t.pix:5: colour 'y' of a is not in the palette"},
        {"picture a\npalette\nx red\n", "t.pix:3: palette entry"},
        {"picture a\npalette\nx FF0000\ngrid\nxx\n", "grid of a has no 'end'"},
        {"grid\n", "grid before picture"},
        {"picture a\npalette\nx FF0000\ngrid\nxx\nx x\nend\n",
         "t.pix:6: row 2 of a has a blank in it"},
        {"picture a\npalette\nx FF0000\ngrid\nxx\n\nxx\nend\n",
         "t.pix:6: empty or comment line inside the grid of a"},
        {"picture a\npalette\nx FF0000\ngrid\nxx\n# x\nxx\nend\n",
         "t.pix:6: empty or comment line inside the grid of a"},
        {"picture a\ngrid\nend\n", "t.pix:3: picture a has no rows"},
        {"picture\n", "t.pix:1: picture needs a name"},
        {"picture a\npalette\nx\n", "t.pix:3: palette entry"},
        {"picture a\nx FF0000\n", "t.pix:2: unexpected 'x'"},
    };
    for (const Case& c : cases) {
        out.clear();
        EXPECT_FALSE(ParsePixText(c.text, "t.pix", &out, &error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    }
}

// The gaps of clear columns between the ink of a one-line text mask.
std::vector<int> InkGaps(const Image& mask) {
    std::vector<int> gaps;
    int run = -1;  // clear columns since the last ink; -1 before the first
    for (int x = 0; x < mask.width; ++x) {
        bool ink = false;
        for (int y = 0; y < mask.height && !ink; ++y)
            ink = GlyphStrip::Solid(AlphaOf(mask.At(x, y)) / 255.0f);
        if (ink) {
            if (run > 0)
                gaps.push_back(run);
            run = 0;
        } else if (run >= 0) {
            ++run;
        }
    }
    return gaps;
}

// Labels are set with the face's advance widths and kerning: the letters
// of a word stand evenly apart (the fixed cells of the game's glyph table
// left "E NTER" and "Con tinue"), a space is wider than any gap inside a
// word, and kerned pairs close up.
TEST(CompilerFont, LabelsUseTheFacesAdvancesAndKerning) {
    GlyphStrip strip;
    std::string error;
    ASSERT_TRUE(strip.Bake(ZARNOTH_FONT, &error)) << error;
    for (const char* word : {"ENTER", "Continue", "Score", "12320", "Options", "Controller"}) {
        const std::vector<int> gaps = InkGaps(strip.LabelMask(word));
        ASSERT_FALSE(gaps.empty()) << word;
        const auto [least, most] = std::minmax_element(gaps.begin(), gaps.end());
        EXPECT_LE(*most - *least, 1) << word << ": letters unevenly apart";
        const std::vector<int> spaced = InkGaps(strip.LabelMask(std::string(word) + " " + word));
        EXPECT_GT(*std::max_element(spaced.begin(), spaced.end()), *most + 1)
            << word << ": the space does not stand out";
        EXPECT_EQ(strip.LabelWidth(word), strip.LabelMask(word).width) << word;
    }
    // The fixed cells of the game's own text spread some of these words
    // unevenly.
    int uneven = 0;
    for (const char* word : {"ENTER", "Continue", "Score", "12320", "Options", "Controller"}) {
        const std::vector<int> cells = InkGaps(strip.TextMask(word));
        const auto [least, most] = std::minmax_element(cells.begin(), cells.end());
        uneven += *most - *least > 1;
    }
    EXPECT_GT(uneven, 0) << "the test no longer tells the layouts apart";
    // Kerning: "AV" is narrower than "A" and "V" set apart.
    EXPECT_LT(strip.LabelWidth("AV"), strip.LabelWidth("A") + strip.LabelWidth("V"));
    // Lines, skipped bytes: two lines 20 pixels apart, a carriage return
    // and a byte above 126 take no room.
    EXPECT_EQ(strip.LabelMask("ab\ncd").height, 40);
    EXPECT_EQ(strip.LabelWidth("a\rb\xE9"), strip.LabelWidth("ab"));
}

TEST(CompilerFont, TheStripIsLaidOutLikeTheGamesText) {
    GlyphStrip strip;
    std::string error;
    ASSERT_TRUE(strip.Bake(ZARNOTH_FONT, &error)) << error;
    BitmapFont game;
    for (const char* text : {"i", "ii", "High Scores", "Stage 12", "a\r\nbcd", "~{|}"}) {
        EXPECT_EQ(strip.TextWidth(text), game.TextWidth(text)) << text;
        Image mask = strip.TextMask(text);
        EXPECT_EQ(mask.height, game.TextHeight(text)) << text;
    }
    // In the game's own text a space reads as a gap between words, wider
    // than any gap between the letters of a word (justified Help lines
    // once looked like "Allitems in").
    for (const std::string line : {"All items in", "after the enemies", "LEFT KEY To"}) {
        int letters = 0, spaces = 0;
        size_t start = 0;
        while (start < line.size()) {
            const size_t end = std::min(line.find(' ', start), line.size());
            for (int gap : InkGaps(strip.TextMask(line.substr(start, end - start))))
                letters = std::max(letters, gap);
            ++spaces;
            start = end + 1;
        }
        std::vector<int> gaps = InkGaps(strip.TextMask(line));
        std::sort(gaps.rbegin(), gaps.rend());
        ASSERT_GE(int(gaps.size()), spaces - 1) << line;
        EXPECT_GT(gaps[size_t(spaces - 2)], letters)
            << line << ": a space as narrow as a letter gap";
    }
    // A glyph's ink never spills into its neighbour's cell.
    Image i = strip.TextMask("i");
    EXPECT_EQ(i.width, 4);
    for (int y = 0; y < 20; ++y)
        EXPECT_EQ(AlphaOf(i.At(3, y)), 0) << y;
}

}  // namespace

namespace {

TEST_F(BuildFolder, ShotsRunTheGameAndSaveFrames) {
    const std::string data = std::string(ZARNOTH_GAME_DIR) + "/Data";
    Write(root / "script.txt",
          "# the load screen\nwait 0.5\nshot first.png\nframes 3\nkey down\ntap 10 10\nshot "
          "second.png\n");
    std::string error;
    ASSERT_TRUE(RunShots((root / "script.txt").string(), data, (root / "out").string(), &error))
        << error;
    EXPECT_GT(fs::file_size(root / "out" / "first.png"), 100u);
    EXPECT_TRUE(fs::exists(root / "out" / "second.png"));
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"wait 0.1\nkey nosuchkey\n", "script.txt:2: unknown key"},
        {"tap 3\n", "script.txt:1: tap needs x and y"},
        {"write ../escape 00\n", "write needs a path inside the game folder"},
        {"dance\n", "script.txt:1: unknown command dance"},
    };
    for (const Case& c : cases) {
        Write(root / "script.txt", c.script);
        EXPECT_FALSE(
            RunShots((root / "script.txt").string(), data, (root / "out").string(), &error))
            << c.script;
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    }
    EXPECT_FALSE(fs::exists(root / "escape"));
}

}  // namespace
