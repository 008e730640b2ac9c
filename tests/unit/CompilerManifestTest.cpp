// The data compiler's text format: dump and compile reproduce collection
// files byte for byte, the language's variables, repeats and arithmetic,
// and its error messages.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <limits>

#include "Build.h"
#include "manifest/Manifest.h"
#include "sprite/CollectionFormat.h"
#include "util/Stream.h"

namespace {

// Checks the manifest compiler from two sides. Collections, both the built one and made-up ones,
// go from bytes through ReadCollection and DumpCollection to text, and CompileRawManifest has to
// turn that text back into the same bytes. Hand-written manifests mostly go through Parse instead,
// and the tests look into the resulting Manifest or at the error text. ReadBytes gives an empty
// vector for a file that cannot be opened, so its caller checks the size first.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

::String Bytes(const std::string& s) {
    ::String r;
    // The length is passed along, so a zero byte inside the name does not end it as it would a C
    // string.
    r.AppendBytes(s.data(), static_cast<int>(s.size()));
    return r;
}

// Writes, reads back, dumps and compiles the dump; the bytes must match.
void ExpectRoundTrip(const CollectionDesc& desc, const std::string& label) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(CollectionBytes(desc, &bytes)) << label;
    MemoryInStream in(bytes.data(), bytes.size());
    CollectionDesc read;
    ASSERT_EQ(ReadCollection(in, &read), CollectionReadResult::Ok) << label;
    std::string text = DumpCollection(read);
    std::vector<uint8_t> again;
    std::string error;
    ASSERT_TRUE(CompileRawManifest(text, label, &again, &error)) << label << ": " << error << "\n"
                                                                 << text;
    // Bytes are compared rather than descriptions because float comparison would mislead: a NaN
    // never equals itself, and -0.0 equals 0.0 though their bits differ.
    EXPECT_EQ(again, bytes) << label << "\n" << text;
}

TEST(CompilerDump, BuiltCollectionCompilesBackToTheSameBytes) {
    std::vector<uint8_t> bytes = ReadBytes(std::string(ZARNOTH_GAME_DIR) + "/Data/Shooting.gan");
    ASSERT_GT(bytes.size(), 1000u) << "the build did not make Data/Shooting.gan";
    MemoryInStream in(bytes.data(), bytes.size());
    CollectionDesc desc;
    ASSERT_EQ(ReadCollection(in, &desc), CollectionReadResult::Ok);
    std::string text = DumpCollection(desc);
    std::vector<uint8_t> again;
    std::string error;
    ASSERT_TRUE(CompileRawManifest(text, "dump", &again, &error)) << error;
    EXPECT_EQ(again, bytes);
}

TEST(CompilerDump, UnusualRecordsSurviveTheTextForm) {
    auto layer = [](const char* name) {
        LayerDesc l;
        l.name = name;
        return l;
    };
    auto picture = [](const char* bitmap, int32_t present, int32_t rectFlag) {
        PictureDesc p;
        p.bitmap = bitmap;
        p.present = present;
        p.subRectFlag = rectFlag;
        p.colorKey = 0xFFFFFFFF;
        p.transparent = 9;
        // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int
        // before the minus is applied.
        p.left = -3, p.top = 4, p.right = 2147483647, p.bottom = -2147483647 - 1;
        return p;
    };
    struct Case {
        const char* label;
        CollectionDesc desc;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    {
        CollectionDesc d;
        // Slots 0 and 3 are absent and slot 2 keeps its defaults. The count of 4 must survive too,
        // so a dump that stopped at the last present object would fail.
        d.objects.resize(4);
        d.objects[0].present = 0;
        d.objects[1].name = "A";
        d.objects[1].present = 7;
        d.objects[3].present = 0;  // trailing empty slot
        cases.push_back({"object slots", d});
    }
    {
        CollectionDesc d;
        d.objects.resize(1);
        // The length 10 takes the literal's nine characters and its closing zero; one more zero
        // and "end" make 14 bytes. Characters with a meaning in the text form, such as % and $,
        // and bytes that do not print must all come back.
        d.objects[0].name =
            Bytes(std::string("q\"%$\\#\n\x01\xff", 10) + std::string(1, '\0') + "end");
        AnimationDesc a;
        a.name = "dup";
        a.layers.push_back(layer(""));
        a.layers.back().present = -2;
        LayerDesc absent;
        absent.present = 0;
        a.layers.push_back(absent);
        d.objects[0].animations.push_back(a);
        d.objects[0].animations.push_back(a);  // duplicate name, kept in the file
        cases.push_back({"names and layer slots", d});
    }
    {
        CollectionDesc d;
        d.objects.resize(1);
        AnimationDesc a;
        LayerDesc l = layer("tracks");
        l.pictures = {picture("Data\\A.bmp", 1, 1), picture("B", 0, 0), picture("C", 3, 5),
                      picture("", 1, -1)};
        l.pictureTimes = {0.0f, 0.1f};  // fewer times than pictures
        l.positions.resize(2);
        l.positions[1].present = 0;
        // Minus zero differs from zero in its sign bit alone, and the value after it is the
        // smallest positive float, so the text has to keep both the sign and tiny magnitudes.
        l.positions[0].x = -0.0f;
        l.positions[0].y = std::numeric_limits<float>::denorm_min();
        l.opacities.clear();
        // These four times have no opacities beside them. The third is a NaN with extra bits set,
        // which a dump that wrote every NaN alike would lose.
        l.opacityTimes = {std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          std::bit_cast<float>(0x7FC01234u), std::numeric_limits<float>::max()};
        l.loopPictures = -5;
        l.loopPositions = 1;
        l.interpolatePositions = 2;
        l.loopOpacity = 0;
        l.interpolateOpacity = 2147483647;
        a.layers.push_back(l);
        d.objects[0].animations.push_back(a);
        cases.push_back({"tracks", d});
    }
    // A failed ASSERT leaves ExpectRoundTrip but not this loop, so the remaining cases still run.
    for (const Case& c : cases)
        ExpectRoundTrip(c.desc, c.label);
}

// The fixed file name is what error messages begin with, as in "test.zcm:3:", and the folder "."
// is what relative paths are joined to. STAGES comes from outside the text, as a string, and
// serves as the upper end of a repeat.
bool Parse(const std::string& text, Manifest* m, std::string* error,
           const ManifestVars& vars = {{"STAGES", "3"}}) {
    return ParseManifestText(text, "test.zcm", ".", vars, m, error);
}

// ITEM mentions $K before any repeat has set it, so a define has to be expanded where it is used.
// The braces in ${K} keep the following _x out of the variable's name.
TEST(CompilerManifest, VariablesRepeatsAndArithmetic) {
    const char* text = R"(
define STEP 30
define Y0 {max(100, 90) + min(5, 7)}
define ITEM
    layer "item$K"
        pictures [0 @"pic${K}_x"]
        positions interpolate [0 (-10, {$Y0 + $K * $STEP})  0.5 ($K, 2)]
    end
enddef
object 2 "MENU"
    animation "stages"
        repeat K 1 $STAGES
            $ITEM
        end
        repeat K 5 4
            $ITEM
        end
    end
end
)";
    Manifest m;
    std::string error;
    ASSERT_TRUE(Parse(text, &m, &error)) << error;
    // The text declares object 2 alone; slots 0 and 1 are filled in as absent so that an object's
    // number stays its index.
    ASSERT_EQ(m.collection.objects.size(), 3u);
    EXPECT_EQ(m.collection.objects[0].present, 0);
    EXPECT_EQ(m.collection.objects[1].present, 0);
    const auto& layers = m.collection.objects[2].animations[0].layers;
    ASSERT_EQ(layers.size(), 3u);  // the empty range adds nothing
    for (int k = 1; k <= 3; ++k) {
        const LayerDesc& l = layers[k - 1];
        EXPECT_EQ(std::string(l.name.CStr()), "item" + std::to_string(k));
        ASSERT_EQ(l.positions.size(), 2u);
        // Y0 is max(100, 90) + min(5, 7) = 105, and $K * $STEP adds 30 for each step of K: 135,
        // 165 and 195.
        EXPECT_EQ(l.positions[0].y, 105.0f + k * 30);
        EXPECT_EQ(l.positions[1].x, float(k));
        EXPECT_EQ(l.interpolatePositions, 1);
    }
    ASSERT_EQ(m.uses.size(), 3u);
    EXPECT_EQ(m.uses[1].name, "pic2_x");
    EXPECT_EQ(m.uses[1].layer, 1u);
}

// The pictures keep the order of the text with the repeat unrolled: the label, glow_1, glow_2,
// then the pixfile. The sheet line stays in force for what follows, so the pixfile after the
// repeat still belongs to "Menu".
TEST(CompilerManifest, PictureDeclarations) {
    const char* text = R"(
sheet "Menu" width 300
label main_0 "Play" item w 120
repeat K 1 2
    art "glow_$K" glow w {8 * $K} colour 0x3FD8FF
end
pixfile "art/ships.pix"
)";
    Manifest m;
    std::string error;
    ASSERT_TRUE(Parse(text, &m, &error)) << error;
    ASSERT_EQ(m.pictures.size(), 4u);
    EXPECT_EQ(m.sheetWidths["Menu"], 300);
    EXPECT_EQ(m.pictures[0].kind, PictureDecl::Kind::Label);
    EXPECT_EQ(m.pictures[0].text, "Play");
    EXPECT_EQ(m.pictures[0].generator, "item");
    EXPECT_EQ(m.pictures[0].params["w"].number, 120);
    EXPECT_EQ(m.pictures[2].name, "glow_2");
    EXPECT_EQ(m.pictures[2].params["w"].number, 16);
    EXPECT_EQ(m.pictures[2].params["colour"].number, 0x3FD8FF);
    EXPECT_EQ(m.pictures[3].kind, PictureDecl::Kind::PixFile);
    EXPECT_EQ(m.pictures[3].text, "./art/ships.pix");
    EXPECT_EQ(m.pictures[3].sheet, "Menu");
}

TEST(CompilerManifest, ErrorsNameTheLine) {
    // The message may be any part of the error, so the line number is checked just in the rows
    // that spell it out. In the repeat row the single 'end' closes the object, which leaves the
    // repeat open.
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"object 3 \"A\"\nend\nobject 2 \"B\"\nend", "test.zcm:3: object 2 is out of order"},
        {"object 0 \"A\"\n  animation \"a\"\n", "'end' expected"},
        {"object 0 \"A\"\n animation \"a\"\n  layer \"l\"\n   positions [0 ({$NOPE}, 1)]\n  end\n "
         "end\nend",
         "undefined variable $NOPE"},
        {"object 0 \"A\"\n animation \"a\"\n  layer \"l\"\n   opacity [0]\n  end\n end\nend",
         "test.zcm:4: a value must follow each time"},
        {"object 0 \"A\"\n animation \"a\"\n  layer \"l\"\n   pictures [0 (bitmap \"x\" rectflag "
         "1)]\n  end\n end\nend",
         "rectflag 1 is written as rect"},
        {"object 0 \"A\"\n  layer \"l\"\n  end\nend", "test.zcm:2: 'layer' is not allowed here"},
        {"repeat K 1 2\nobject 0 \"A\"\nend\n", "'end' of repeat expected"},
        {"object 1.5 \"A\"\nend", "whole number expected"},
        {"object 0 present 0 \"A\"\nend", "test.zcm:1: an absent object is written 'none'"},
        {"object 0 \"A\"\n animation \"a\"\n  layer present 0 \"l\"\n  end\n end\nend",
         "test.zcm:3: an absent layer is written 'none'"},
        {"label x \"text\n", "test.zcm:1: unterminated string"},
        {"object 0 \"A%4\"\nend", "two hex digits"},
        {"include \"missing.zcm\"", "cannot read ./missing.zcm"},
    };
    for (const Case& c : cases) {
        Manifest m;
        std::string error;
        EXPECT_FALSE(Parse(c.text, &m, &error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos)
            << "got: " << error << "\nfor: " << c.text;
    }
}

// A raw compile yields collection bytes alone, so it has to refuse both a picture referred to by
// @name, naming it in the error, and an art declaration.
TEST(CompilerManifest, RawCompileRefusesArtThatNeedsTheBuild) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(CompileRawManifest(
        "object 0 \"A\"\n animation \"a\"\n  layer \"l\"\n   pictures [0 @logo]\n  end\n end\nend",
        "t", &bytes, &error));
    EXPECT_NE(error.find("@logo"), std::string::npos) << error;
    EXPECT_FALSE(CompileRawManifest("art x glow", "t", &bytes, &error));
}

}  // namespace
