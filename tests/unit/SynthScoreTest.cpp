// The score text: written lengths and note names, how a track body is laid
// out on the tick grid (chords, ties, rests, velocity, patterns with
// transposition, repeats), settings and patches, patch files, and the
// mistakes it reports with their line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kit/TestScratch.h"
#include "synth/Score.h"

namespace {

// Feeds small score texts to the parser and compares the notes, settings and error messages that
// come back. Lengths and note names are tried alone first; the later tests hand over larger texts,
// through Parse for text in memory or through files in a scratch folder. WithTrack puts a track
// body into a minimal score, and ExpectNotes compares the notes it became. Times are written in Q,
// the ticks of a quarter note, so the tables read as musical lengths; where messages quote plain
// ticks, Q is 960. The tests share no state.
constexpr int64_t Q = kTicksPerQuarter;

// A score around a track body, with one patch.
std::string WithTrack(const std::string& body, const std::string& head = "") {
    return "sound T.wav\n" + head +
           "patch p\n    wave square\nend\n"
           "track t patch=p\n" +
           body + "\nend\n";
}

bool Parse(const std::string& text, Score* score, std::string* error) {
    // The name t.score is what the expected error messages begin with.
    return ParseScoreText(text, "t.score", ".", score, error);
}

TEST(SynthScoreTest, WrittenLengths) {
    struct Case {
        const char* text;
        int64_t ticks;  // 0: refused
    };
    // A number is a fraction of a whole note, so 4 is 960 ticks. Each dot adds half of what was
    // added last: 8.. is 480 + 240 + 120 = 840. A t takes two thirds, so 8t is 320, and + sums its
    // parts, so 4.+16t is 1440 + 160 = 1600. Refused are 3 and 128, four dots, a part missing
    // beside +, zero or negative seconds, and dots on both sides of a t.
    const Case cases[] = {
        {"1", 4 * Q},       {"4", Q},
        {"8", Q / 2},       {"64", Q / 16},
        {"4.", Q * 3 / 2},  {"8..", Q * 7 / 8},
        {"8t", Q / 3},      {"16t", Q / 6},
        {"2+8", Q * 5 / 2}, {"4.+16t", Q * 3 / 2 + Q / 6},
        {"0.5s", Q / 2},    {"1+0.25s", 4 * Q + Q / 4},
        {"3", 0},           {"", 0},
        {"4+", 0},          {"+4", 0},
        {"8x", 0},          {"-1s", 0},
        {"0s", 0},          {"128", 0},
        {"4....", 0},       {"t", 0},
        {"s", 0},           {"8.t.", 0},
    };
    // At 60 quarters a minute a tick is 1/960 s, so seconds convert exactly.
    const double spt = 60.0 / (60.0 * Q);
    for (const Case& c : cases) {
        int64_t ticks = -1;
        // 0 can mark a refusal because no accepted length is 0; even "0s" is refused. What a
        // refusal leaves in ticks is not tested.
        EXPECT_EQ(ParseLength(c.text, spt, &ticks), c.ticks != 0) << c.text;
        if (c.ticks != 0) {
            EXPECT_EQ(ticks, c.ticks) << c.text;
        }
    }
}

TEST(SynthScoreTest, NoteNames) {
    struct Case {
        const char* text;
        double pitch;  // -1: refused
    };
    // Pitch is 12 * (octave + 1) plus the step within the octave: a4 is 60 + 9 = 69. The sharp or
    // flat is applied after the octave, so b#3 is 59 + 1 = 60 and cb4 is 60 - 1 = 59. b2 is the
    // note b, while the second b in bb2 is the flat. c10 gives 132 and is accepted though it lies
    // above g9 at 127; c11 is not.
    const Case cases[] = {
        {"c4", 60},   {"a4", 69},  {"c#4", 61}, {"db4", 61},  {"bb2", 46}, {"b2", 47},  {"b#3", 60},
        {"cb4", 59},  {"c-1", 0},  {"g9", 127}, {"c10", 132}, {"h4", -1},  {"c", -1},   {"cb", -1},
        {"c4.5", -1}, {"c+4", -1}, {"c11", -1}, {"C4", -1},   {"c#", -1},  {"c4:", -1},
    };
    for (const Case& c : cases) {
        double pitch = -1;
        // The refusal mark has to lie below zero, as 0 is the valid pitch of c-1.
        EXPECT_EQ(ParseNoteName(c.text, &pitch), c.pitch >= 0) << c.text;
        if (c.pitch >= 0) {
            EXPECT_EQ(pitch, c.pitch) << c.text;
        }
    }
}

// What a note should become: start and length in ticks, pitch in semitones with c4 at 60, and
// velocity as a fraction, where v50 is 0.5.
struct Expected {
    int64_t start;
    int64_t length;
    double pitch;
    double velocity;
};

void ExpectNotes(const Track& track, const std::vector<Expected>& want) {
    // ASSERT leaves this helper when the counts differ, so the loop cannot index past the shorter
    // list. The calling test still goes on, since a fatal gtest failure returns from the current
    // function alone.
    ASSERT_EQ(track.notes.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(track.notes[i].start, want[i].start) << "note " << i;
        EXPECT_EQ(track.notes[i].length, want[i].length) << "note " << i;
        EXPECT_EQ(track.notes[i].pitch, want[i].pitch) << "note " << i;
        EXPECT_DOUBLE_EQ(track.notes[i].velocity, want[i].velocity) << "note " << i;
    }
}

// Lengths carry over until changed; a chord sounds its notes together; "_"
// lengthens the notes before it; rests move on; vN sets the velocity.
TEST(SynthScoreTest, LaysOutNotesChordsTiesAndRests) {
    Score score;
    std::string error;
    // The eighths c4 and d4 fill the first quarter, as d4 takes over :8. The chord starts at 1 Q
    // and lasts 3 Q, which completes the 4 Q bar. _:2 adds 2 Q to both its notes, making 5 Q and
    // ending at 6 Q; the rest moves on to 7 Q, where x plays. f#4 ends at 8 Q, so the last bar
    // line also falls on the grid.
    ASSERT_TRUE(Parse(WithTrack("c4:8 d4 v50 [e4 g4]:2. | _:2 r:4 x:8 f#4 |"), &score, &error))
        << error;
    ASSERT_EQ(score.tracks.size(), 1u);
    const Track& t = score.tracks[0];
    ExpectNotes(t, {{0, Q / 2, 60, 1.0},
                    {Q / 2, Q / 2, 62, 1.0},
                    {Q, 5 * Q, 64, 0.5},
                    {Q, 5 * Q, 67, 0.5},
                    {7 * Q, Q / 2, 60, 0.5},  // x: the track's pitch, c4 by default
                    {7 * Q + Q / 2, Q / 2, 66, 0.5}});
    EXPECT_EQ(t.length, 8 * Q);
    // Glide starts from the previous note; a chord counts by its first note.
    EXPECT_EQ(t.notes[0].fromPitch, 60);
    EXPECT_EQ(t.notes[1].fromPitch, 60);
    EXPECT_EQ(t.notes[2].fromPitch, 62);
    EXPECT_EQ(t.notes[4].fromPitch, 64);
}

TEST(SynthScoreTest, PatternsTransposeAndRepeat) {
    Score score;
    std::string error;
    // Transposes add up: c4 through @up^2 is 60 + 2 + 12 = 74, and through @twice^-1, where the
    // shift passes into the nested @up, it is 60 - 1 + 12 = 71. @up fills 1 Q and the repeated
    // group 2 Q, so x falls on 3Q/2 and 5Q/2, and @twice begins at 3 Q.
    const std::string text =
        "sound T.wav\n"
        "patch p\nend\n"
        "pattern up\n  c4:8 e4\nend\n"
        "pattern twice\n  @up*2\nend\n"
        "track t patch=p transpose=12 pitch=a2\n"
        "  @up^2 (r:8 x)*2 @twice^-1\n"
        "end\n";
    ASSERT_TRUE(Parse(text, &score, &error)) << error;
    const Track& t = score.tracks[0];
    ExpectNotes(t, {{0, Q / 2, 74, 1},
                    {Q / 2, Q / 2, 78, 1},
                    {3 * Q / 2, Q / 2, 57, 1},  // x at a2, moved by the track's transpose
                    {5 * Q / 2, Q / 2, 57, 1},
                    {3 * Q, Q / 2, 71, 1},
                    {7 * Q / 2, Q / 2, 75, 1},
                    {4 * Q, Q / 2, 71, 1},
                    {9 * Q / 2, Q / 2, 75, 1}});
}

TEST(SynthScoreTest, SettingsPatchesAndLayers) {
    // Patch a layers b before b is declared, so a layer's name has to be resolved once the later
    // patches are known.
    const std::string text =
        "# a comment line\n"
        "sound Boom.wav   # a comment after a setting\n"
        "rate 11025\nbits 8\nhold whole\nloop on\ntempo 90\nmeter 6/8\nlength 3 bars\n"
        "loudness -14\npeak -2\nfade 0.3\necho 8. 0.4 lowpass 3000\n"
        "patch a\n  wave noise\n  env 0.01 0.2 0.5 0.3\n  pitch 12 -12 0.5\n"
        "  vibrato 5 0.3 0.2\n  unison 3 10\n  lowpass 2000 0.4\n  sweep 300 0.6\n"
        "  glide 0.05\n  volume 0.7\n  layer b transpose -12 volume 0.5\nend\n"
        "patch b\n  wave square\n  duty 0.125\n  pwm 4 0.1\nend\n"
        "track t patch=a volume=0.5 echo=0.3 gate=0.8\n  c4:4. _ |\nend\n";
    Score s;
    std::string error;
    ASSERT_TRUE(Parse(text, &s, &error)) << error;
    EXPECT_EQ(s.output, "Boom.wav");
    EXPECT_EQ(s.rate, 11025u);
    EXPECT_EQ(s.bits, 8);
    EXPECT_EQ(s.hold, Score::Hold::Whole);
    EXPECT_TRUE(s.loop);
    // Six eighths are 6 * Q / 2 = 3 Q, and three such bars make the 9 Q length.
    EXPECT_EQ(s.BarTicks(), 3 * Q);
    EXPECT_EQ(s.lengthTicks, 9 * Q);
    EXPECT_EQ(s.loudness, -14);
    EXPECT_EQ(s.peak, -2);
    EXPECT_EQ(s.fade, 0.3);
    // The delay is written as a note length and kept in seconds: 8. is 3/4 of a quarter, and at
    // tempo 90 a quarter lasts 60 / 90 s, giving 0.5 s.
    EXPECT_NEAR(s.echoDelay, 0.75 * 60.0 / 90.0, 1e-9);
    EXPECT_EQ(s.echoFeedback, 0.4);
    EXPECT_EQ(s.echoLowpass, 3000);
    ASSERT_EQ(s.patches.size(), 2u);
    const Patch& a = s.patches[0];
    EXPECT_EQ(a.wave, Waveform::Noise);
    EXPECT_EQ(a.attack, 0.01);
    EXPECT_EQ(a.decay, 0.2);
    EXPECT_EQ(a.sustain, 0.5);
    EXPECT_EQ(a.release, 0.3);
    EXPECT_EQ(a.pitchFrom, 12);
    EXPECT_EQ(a.pitchTo, -12);
    EXPECT_EQ(a.vibratoDelay, 0.2);
    EXPECT_EQ(a.unison, 3);
    EXPECT_EQ(a.filter, FilterKind::LowPass);
    EXPECT_EQ(a.resonance, 0.4);
    EXPECT_EQ(a.cutoffTo, 300);
    EXPECT_EQ(a.glide, 0.05);
    ASSERT_EQ(a.layers.size(), 1u);
    // Patches are referred to by their position in s.patches, so b is 1 and the track's patch a is
    // 0.
    EXPECT_EQ(a.layers[0].patch, 1);
    EXPECT_EQ(a.layers[0].transpose, -12);
    EXPECT_EQ(s.patches[1].duty, 0.125);
    EXPECT_EQ(s.patches[1].pwmDepth, 0.1);
    ASSERT_EQ(s.tracks.size(), 1u);
    EXPECT_EQ(s.tracks[0].patch, 0);
    EXPECT_EQ(s.tracks[0].gate, 0.8);
    EXPECT_EQ(s.tracks[0].echoSend, 0.3);
}

TEST(SynthScoreTest, PatchFilesAreFoundBesideTheScore) {
    const kit::ScratchFolder scratch(kit::TestScratch("synth_use"));
    ASSERT_TRUE(scratch.Made()) << scratch.Error();
    const std::filesystem::path& dir = scratch.Path();
    // Each stream is a temporary destroyed at the end of its statement, so the text is flushed and
    // the file closed before the parser opens it.
    std::ofstream(dir / "kit.patches") << "patch kick\n  wave sine\nend\n";
    std::ofstream(dir / "bad.patches") << "patch ok\nend\ntempo 100\n";
    // The use line gives a bare file name and the parser receives just the score's path, so it has
    // to look in the score's own folder.
    std::ofstream(dir / "a.score") << "sound A.wav\nuse kit.patches\ntrack t patch=kick\n x\nend\n";
    std::ofstream(dir / "b.score") << "sound B.wav\nuse bad.patches\ntrack t patch=ok\n x\nend\n";
    std::ofstream(dir / "c.score") << "sound C.wav\nuse none.patches\n";
    Score score;
    std::string error;
    EXPECT_TRUE(ParseScoreFile((dir / "a.score").string(), &score, &error)) << error;
    EXPECT_EQ(score.patches.size(), 1u);
    EXPECT_FALSE(ParseScoreFile((dir / "b.score").string(), &score, &error));
    EXPECT_EQ(error, "bad.patches:3: a patch file holds only patches and uses");
    EXPECT_FALSE(ParseScoreFile((dir / "c.score").string(), &score, &error));
    EXPECT_NE(error.find("c.score:2: cannot read"), std::string::npos) << error;
    EXPECT_FALSE(ParseScoreFile((dir / "missing.score").string(), &score, &error));
}

TEST(SynthScoreTest, ReportsMistakesWithTheirLine) {
    struct Case {
        // An owning string, because many texts are joined at run time and a char pointer would be
        // left dangling.
        std::string text;
        const char* error;
    };
    const std::string patch = "patch p\nend\n";
    // Three quarters are 2880 of the 3840 ticks in a 4/4 bar. At meter 1/8 a bar is 480, and two
    // triplet eighths of 320 make 640, which is 160 into bar 2. A chord or patch left open is
    // reported at the line that starts its track or patch. The nested *1000 groups would come to
    // 10^12 notes, so the word limit must stop the expansion early. A missing sound line or track
    // belongs to no line, so those messages carry no number.
    const Case cases[] = {
        {WithTrack("c4:4 d4 e4 |"), "t.score:6: bar line 2880 ticks (of 3840) into bar 1"},
        {WithTrack("c4:8t d4 |", "meter 1/8\n"),
         "t.score:7: bar line 160 ticks (of 480) into bar 2"},
        {WithTrack("c4 q4"), "t.score:6: not a note: q4"},
        {WithTrack("[c4:4 e4]"), "t.score:6: notes in a chord take the length after ]"},
        {WithTrack("[c4 e4"), "t.score:5: track t ends inside a chord"},
        {WithTrack("e4]"), "t.score:6: ] without ["},
        {WithTrack("r _"), "t.score:6: _ has no note before it to extend"},
        {WithTrack("c4:5"), "t.score:6: bad length in c4:5"},
        {WithTrack("v300 c4"), "t.score:6: velocity is v0 to v200: v300"},
        {WithTrack("@nothing"), "t.score:6: no pattern is named nothing"},
        {WithTrack("(c4 d4"), "t.score:6: ( without )"},
        {WithTrack("c4 )"), "t.score:6: ) without ("},
        {WithTrack("(c4)x2"), "t.score:6: a group ends in ) or )*N"},
        {WithTrack("((((c4:64)*1000)*1000)*1000)*1000"),
         "t.score:6: the track expands to more than a million words"},
        {"sound T.wav\n" + patch + "pattern a\n @b\nend\npattern b\n @a\nend\n" +
             "track t patch=p\n @a\nend\n",
         "patterns nest too deep (does one use itself?)"},
        {"sound T.wav\npatch p\n layer q\nend\npatch q\n layer p\nend\ntrack t patch=p\nend\n",
         "t.score:2: layers nest too deep (does a patch layer itself?)"},
        {"sound T.wav\npatch p\n layer nope\nend\ntrack t patch=p\nend\n",
         "t.score:2: no patch is named nope"},
        {"sound T.wav\n" + patch + "track t patch=q\nend\n", "t.score:4: no patch is named q"},
        {"sound T.wav\n" + patch + "track t\nend\n", "t.score:4: track t needs patch=NAME"},
        {"sound T.wav\n" + patch + patch, "t.score:4: patch p is declared twice"},
        {"sound T.wav\npatch p\n wave sawtooth\nend\n",
         "t.score:3: wave is square, triangle, saw, sine or noise"},
        {"sound T.wav\npatch p\n env 0 0 2 0\nend\n", "t.score:3: sustain must be within 0 and 1"},
        {"sound T.wav\npatch p\n env 0 0 1\nend\n", "t.score:3: env takes 4 numbers"},
        {"sound T.wav\npatch p\n vibrato 5\nend\n", "t.score:3: vibrato takes 2 to 3 numbers"},
        {"sound T.wav\npatch p\n wobble 3\nend\n", "t.score:3: unknown patch setting wobble"},
        {"sound T.wav\npatch p\n duty x\nend\n", "t.score:3: not a number: x"},
        {"sound T.wav\npatch p\n", "t.score:2: patch p has no end"},
        {"sound T.wav\nend\n", "t.score:2: end without a block"},
        {"sound T.wav\npatch p\n wave sine\nend p\n", "t.score:4: end takes nothing after it"},
        {"sound T.wav\ntrack   # t\n", "t.score:2: track needs a name"},
        {"sound T.wav\nfoo 1\n", "t.score:2: unknown setting foo"},
        {"sound ../T.wav\n", "t.score:1: sound names a .wav file in the Data folder"},
        {"bits 12\n", "t.score:1: bits is 8 or 16"},
        {"rate 22050.5\n", "t.score:1: rate is a whole number"},
        {"meter 4\n", "t.score:1: meter is beats/unit, such as 4/4 or 6/8"},
        {"length 4\n", "t.score:1: length is N bars or a time such as 4.2s"},
        {"echo 8 1.5\n", "t.score:1: feedback must be within 0 and 0.95"},
        {"echo 9 0.5\nsound T.wav\n" + patch + "track t patch=p\nend\n",
         "t.score:1: bad echo delay 9"},
        {patch + "track t patch=p\nend\n", "t.score: no sound line names the wave file"},
        {"sound T.wav\n" + patch, "t.score: no tracks"},
    };
    for (const Case& c : cases) {
        // A new Score for each case keeps what one failed parse left behind out of the next.
        Score score;
        std::string error;
        EXPECT_FALSE(Parse(c.text, &score, &error)) << c.text;
        // Part of the message is enough, which lets the row with patterns using each other leave
        // out the file and line.
        EXPECT_NE(error.find(c.error), std::string::npos)
            << "got: " << error << "\nwanted: " << c.error << "\nfor:\n"
            << c.text;
    }
}

}  // namespace
