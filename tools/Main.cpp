// zdc, the data compiler: builds the game's Data folder from assets/, prints
// compiled files back as text, compiles such text, and takes screenshots.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Balance.h"
#include "Build.h"
#include "Demos.h"
#include "Icons.h"
#include "PlayShots.h"
#include "Preview.h"
#include "Shots.h"
#include "context/GameContext.h"
#include "manifest/Manifest.h"
#include "stage/StageText.h"
#include "util/Stream.h"

namespace {

// Returns 2, so a caller can end with return Usage(). The exit codes are 0 for success, 1 for a
// step that failed, 2 for a bad command line and 3 for missed balance targets.
int Usage() {
    std::fprintf(
        stderr,
        "usage:\n"
        "  zdc build ASSETS_DIR DATA_DIR [--stamp FILE] [--preview DIR] [--font TTF] [--bold TTF]\n"
        "            [--sound-cache DIR]     the Data folder, its attract demos recorded last\n"
        "  zdc dump FILE.gan|FILE.stg        print a collection or stage file as text\n"
        "  zdc compile TEXT OUT.gan|OUT.stg  compile dumped text (or stage text)\n"
        "  zdc shots SCRIPT DATA_DIR OUT_DIR run the game headless, save frames\n"
        "  zdc preview DATA_DIR OUT_DIR      draw the front end's screens into PNGs\n"
        "  zdc play DATA_DIR [--out DIR] [--stage N] [--stages N] [--every S]\n"
        "           [--mortal] [--weapons]   fly stages with a simple pilot, report\n"
        "  zdc balance DATA_DIR [--seeds N] [--seed FIRST] [--stage N] [--checkpoints]\n"
        "                                    fly every stage at three skills, one row each;\n"
        "                                    --checkpoints: each checkpoint ship alone\n"
        "  zdc icons DATA_DIR OUT_DIR --name NAME [--small FILE.pix] [--header FILE]\n"
        "                                    the program's icons from the player's ship\n");
    return 2;
}

// Returns false and leaves bytes as it was when the file cannot be opened. Binary mode prevents
// newline translation, which would change compiled data.
bool ReadAll(const std::string& path, std::vector<uint8_t>* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

// Each command has its own block, which checks the number of words, reads the options, does the
// work and returns the exit code. Failing steps put their message in error, and the block prints
// it with the zdc prefix.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Must come before args[0] is touched, which does not exist when the program is run without
    // arguments.
    if (args.empty())
        return Usage();
    std::string error;
    const std::string& cmd = args[0];
    if (cmd == "build" && args.size() >= 3) {
        BuildOptions o;
        o.assetsDir = args[1];
        o.dataDir = args[2];
        // Options are read as pairs of flag and value, so i moves by two: args[3] is a flag,
        // args[4] its value. An unknown flag returns before anything is built.
        for (size_t i = 3; i + 1 < args.size(); i += 2) {
            if (args[i] == "--stamp")
                o.stampPath = args[i + 1];
            else if (args[i] == "--preview")
                o.previewDir = args[i + 1];
            else if (args[i] == "--font")
                o.fontPath = args[i + 1];
            else if (args[i] == "--bold")
                o.boldFontPath = args[i + 1];
            else if (args[i] == "--sound-cache")
                o.soundCache = args[i + 1];
            else
                return Usage();
        }
        // The attract demos are played on the Data just built.
        o.madeByPlay = [&o](const DataFileWriter& write, std::string* e) {
            // The lambda holds o by reference, which works because BuildData runs while o is still
            // in scope. The stage count comes from the assets, while the demos are recorded from
            // the Data folder.
            return RecordDemos(o.dataDir, CountStages(o.assetsDir), write, e);
        };
        if (!BuildData(o, &error)) {
            std::fprintf(stderr, "zdc: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (cmd == "icons" && args.size() >= 3) {
        IconOptions o;
        o.dataDir = args[1];
        o.outDir = args[2];
        for (size_t i = 3; i + 1 < args.size(); i += 2) {
            if (args[i] == "--name")
                o.name = args[i + 1];
            else if (args[i] == "--small")
                o.smallArt = args[i + 1];
            else if (args[i] == "--header")
                o.headerPath = args[i + 1];
            else
                return Usage();
        }
        // The name is required although it is written as an option; an empty one is refused before
        // any icon is made.
        if (o.name.empty())
            return Usage();
        if (!WriteIcons(o, &error)) {
            std::fprintf(stderr, "zdc: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (cmd == "dump" && args.size() == 2) {
        std::vector<uint8_t> bytes;
        if (!ReadAll(args[1], &bytes)) {
            std::fprintf(stderr, "zdc: cannot read %s\n", args[1].c_str());
            return 1;
        }
        // The file's name decides how it is read: stage names go to the stage dump, and every
        // other file is tried as a sprite collection.
        if (IsStageFileName(args[1])) {
            std::string text;
            if (!DumpStageBytes(bytes, &text)) {
                std::fprintf(stderr, "zdc: %s is not a stage file\n", args[1].c_str());
                return 1;
            }
            // The text goes out by length rather than as a printf format, so a percent sign in it
            // is printed as it stands.
            std::fwrite(text.data(), 1, text.size(), stdout);
            return 0;
        }
        MemoryInStream in(bytes.data(), bytes.size());
        CollectionDesc desc;
        CollectionReadResult r = ReadCollection(in, &desc);
        // Any result other than Ok gives the same message; the kind of failure is not printed.
        if (r != CollectionReadResult::Ok) {
            std::fprintf(stderr, "zdc: %s is not a sprite collection file\n", args[1].c_str());
            return 1;
        }
        std::string text = DumpCollection(desc);
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    if (cmd == "compile" && args.size() == 3) {
        std::ifstream in(args[1], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "zdc: cannot read %s\n", args[1].c_str());
            return 1;
        }
        std::ostringstream s;
        s << in.rdbuf();
        std::vector<uint8_t> bytes;
        // The stage compiler is given the folder of the text file: stages/one.txt gives stages,
        // and a bare one.txt gives a dot for the current folder.
        const size_t slash = args[1].find_last_of('/');
        const std::string dir = slash == std::string::npos ? "." : args[1].substr(0, slash);
        // Here the output name chooses the compiler, whereas dump goes by its input name.
        bool compiled = IsStageFileName(args[2])
                            ? CompileStageText(s.str(), args[1], dir, &bytes, &error)
                            : CompileRawManifest(s.str(), args[1], &bytes, &error);
        if (!compiled) {
            std::fprintf(stderr, "zdc: %s\n", error.c_str());
            return 1;
        }
        // Opened only after compiling has succeeded, because trunc empties an existing file; a
        // text with errors leaves the old output in place.
        std::ofstream out(args[2], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "zdc: cannot write %s\n", args[2].c_str());
            return 1;
        }
        return 0;
    }
    if (cmd == "play" && args.size() >= 2) {
        PlayOptions o;
        o.dataDir = args[1];
        // Some flags stand alone and some take a value, so the loop moves by one and ++i consumes
        // the value. With --stage 2 --mortal, i steps from the flag onto 2 and then on to
        // --mortal.
        for (size_t i = 2; i < args.size(); ++i) {
            const std::string& a = args[i];
            // False on the last word: a flag that needs a value then matches no branch and gives
            // the usage text instead of reading past the end.
            const bool more = i + 1 < args.size();
            if (a == "--out" && more)
                o.outDir = args[++i];
            else if (a == "--stage" && more)
                o.stage = std::atoi(args[++i].c_str());
            else if (a == "--stages" && more)
                o.stages = std::atoi(args[++i].c_str());
            else if (a == "--every" && more)
                o.shotEvery = float(std::atof(args[++i].c_str()));
            else if (a == "--mortal")
                o.immortal = false;
            else if (a == "--weapons")
                o.weapons = true;
            else
                return Usage();
        }
        std::string report;
        bool played = RunPlay(o, &report, &error);
        // Printed before the result is checked, so whatever RunPlay put in the report is shown
        // even when the run failed.
        std::fwrite(report.data(), 1, report.size(), stdout);
        if (!played) {
            std::fprintf(stderr, "zdc: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (cmd == "balance" && args.size() >= 2) {
        BalanceOptions o;
        o.dataDir = args[1];
        std::vector<std::string> rest(args.begin() + 2, args.end());
        // This flag has no value and would upset the pairs below, so it is taken off first. It
        // counts only as the last word: --seeds 3 --checkpoints works, --checkpoints --seeds 3
        // gives the usage text.
        if (!rest.empty() && rest.back() == "--checkpoints") {
            o.checkpoints = true;
            rest.pop_back();
        }
        for (size_t i = 0; i + 1 < rest.size(); i += 2) {
            // atoi gives 0 for text that is not a number, and max then keeps at least one seed: 0,
            // -4 and abc all become 1. A single --stage sets both ends of the range, so one stage
            // is flown.
            if (rest[i] == "--seeds")
                o.seeds = std::max(1, std::atoi(rest[i + 1].c_str()));
            else if (rest[i] == "--seed")
                o.firstSeed = unsigned(std::strtoul(rest[i + 1].c_str(), nullptr, 10));
            else if (rest[i] == "--stage")
                o.firstStage = o.lastStage = std::atoi(rest[i + 1].c_str());
            else
                return Usage();
        }
        // An odd count means a last flag without its value, which the loop above stopped short of.
        if (rest.size() % 2 != 0)
            return Usage();
        // This mode loads the built data itself and returns without RunBalance, so the seed and
        // stage options have no effect on its table.
        if (o.checkpoints) {
            GameContext context;
            StageFileDesc stages;
            if (!LoadBuiltData(o.dataDir, &context, &stages, &error)) {
                std::fprintf(stderr, "zdc: %s\n", error.c_str());
                return 1;
            }
            const std::string table = CheckpointTable(context.sprites, stages);
            std::fwrite(table.data(), 1, table.size(), stdout);
            return 0;
        }
        std::vector<BalanceRow> rows;
        if (!RunBalance(o, &rows, &error)) {
            std::fprintf(stderr, "zdc: %s\n", error.c_str());
            return 1;
        }
        const std::string table = BalanceTable(rows);
        std::fwrite(table.data(), 1, table.size(), stdout);
        std::string misses;
        // The table is already printed by now, so the rows can be read next to the misses. A
        // missed target is a result of a completed run, and its code 3 keeps it apart from a run
        // that failed with 1.
        if (!MeetsTargets(rows, &misses)) {
            std::printf("targets missed:\n%s", misses.c_str());
            return 3;
        }
        std::printf("all targets met\n");
        return 0;
    }
    // shots and preview take no options, so their word count must match exactly.
    if (cmd == "shots" && args.size() == 4) {
        if (!RunShots(args[1], args[2], args[3], &error)) {
            std::fprintf(stderr, "zdc: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (cmd == "preview" && args.size() == 3) {
        if (!RenderPreviews(args[1], args[2], &error)) {
            std::fprintf(stderr, "zdc: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    // Reached by an unknown command, and by a known one whose number of words did not fit its
    // block.
    return Usage();
}
