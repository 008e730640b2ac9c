// Prints a stage description as stage text (zdc dump), the bytes of a stage
// file, and the checks a finished game's stage data must pass.
#include <bit>
#include <filesystem>
#include <set>

#include "game/StageWriter.h"
#include "stage/StageFields.h"
#include "stage/StageText.h"
#include "text/Lexer.h"
#include "text/SourceFile.h"
#include "util/Stream.h"

namespace {

// Prints a list in square brackets with single spaces; an empty one gives "[]".
template <typename T>
std::string ListText(const std::vector<T>& values) {
    std::string s = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) {
            s += ' ';
        }
        // Floats go through FloatText because std::to_string prints six decimals and would lose
        // the smaller digits.
        if constexpr (std::is_same_v<T, float>) {
            s += FloatText(values[i]);
        } else {
            s += std::to_string(values[i]);
        }
    }
    return s + "]";
}

std::string TemplateName(size_t slot) {
    return "t" + std::to_string(slot);
}

// Writes one template slot as a block holding only what differs from a new EnemyTemplateDesc.
void DumpTemplate(const TemplateSlotDesc& slot, size_t index, std::string* out) {
    if (slot.present == 0) {
        *out += "enemy none\n\n";
        return;
    }
    *out += "enemy " + TemplateName(index);
    if (slot.present != 1) {
        *out += " present " + std::to_string(slot.present);
    }
    *out += "\n";
    // Fields equal to these defaults are left out of the text. A reader has to start from the same
    // values, so changing a default changes what existing text means.
    const EnemyTemplateDesc defaults;
    const EnemyTemplateDesc& e = slot.enemy;
    // The table pairs each keyword with a pointer to its member, so a field added to the table is
    // printed without a change here.
    for (const StageIntField& f : kStageIntFields) {
        if (e.*f.member != defaults.*f.member) {
            *out += "    " + std::string(f.keyword) + " " + std::to_string(e.*f.member) + "\n";
        }
    }
    for (const StageFloatField& f : kStageFloatFields) {
        // Compares bits, not values: -0.0 equals 0.0 yet must be printed, and a NaN would differ
        // even from an identical default.
        if (std::bit_cast<uint32_t>(e.*f.member) != std::bit_cast<uint32_t>(defaults.*f.member)) {
            *out += "    " + std::string(f.keyword) + " " + FloatText(e.*f.member) + "\n";
        }
    }
    if (!e.gunLayers.empty()) {
        *out += "    guns " + ListText(e.gunLayers) + "\n";
    }
    *out += "end\n\n";
}

void DumpStage(const StageDesc& st, size_t number, std::string* out) {
    if (st.present == 0) {
        *out += "stage none\n\n";
        return;
    }
    *out += "stage \"" + std::to_string(number) + "\"";
    if (st.present != 1) {
        *out += " present " + std::to_string(st.present);
    }
    *out += "\n";
    *out += "    background " + std::to_string(st.background) + "\n";
    *out += "    bossindex " + std::to_string(st.bossIndex) + "\n";
    // These rarely needed numbers are printed only when they are not zero.
    if (st.reserved1 != 0) {
        *out += "    reserved1 " + std::to_string(st.reserved1) + "\n";
    }
    if (st.reserved2 != 0) {
        *out += "    reserved2 " + std::to_string(st.reserved2) + "\n";
    }
    if (st.checkpointCursor != 0) {
        *out += "    cursor " + std::to_string(st.checkpointCursor) + "\n";
    }
    // The count normally follows from the number of enemies. It is printed only when the stored
    // number disagrees, for example 5 with 4 start positions.
    if (st.enemyCount != static_cast<int64_t>(st.startX.size())) {
        *out += "    count " + std::to_string(st.enemyCount) + "\n";
    }
    if (!st.checkpoints.empty()) {
        *out += "    checkpoints " + ListText(st.checkpoints) + "\n";
    }
    const size_t n = st.startX.size();
    // Spawn lines need one entry from every list. If the lengths differ, the four lists are
    // printed whole, so no entry is lost and none is read past its end.
    if (st.templateIndices.size() != n || st.entryTicks.size() != n ||
        st.leaderIndices.size() != n) {
        *out += "    lists templates " + ListText(st.templateIndices) + "\n";
        *out += "          ticks " + ListText(st.entryTicks) + "\n";
        *out += "          x " + ListText(st.startX) + "\n";
        *out += "          leaders " + ListText(st.leaderIndices) + "\n";
    } else {
        // One line per enemy, in index order: template, start x, entry tick.
        for (size_t j = 0; j < n; ++j) {
            *out += "    spawn " + std::to_string(st.templateIndices[j]) + " " +
                    FloatText(st.startX[j]) + " tick " + std::to_string(st.entryTicks[j]);
            // -1 stands for no leader and is not printed.
            if (st.leaderIndices[j] != -1) {
                *out += " leader " + std::to_string(st.leaderIndices[j]);
            }
            *out += "    # " + std::to_string(j) + "\n";
        }
    }
    *out += "end\n\n";
}

}  // namespace

std::string DumpStages(const StageFileDesc& desc) {
    std::string out =
        "# Stage data as text (zdc dump). Enemy templates are named t<slot>;\n"
        "# spawn lines name them by slot: template, start x, entry tick.\n\n";
    for (size_t i = 0; i < desc.templates.size(); ++i) {
        DumpTemplate(desc.templates[i], i, &out);
    }
    // Stages are numbered from 1 in the text, while template slots count from 0.
    for (size_t i = 0; i < desc.stages.size(); ++i) {
        DumpStage(desc.stages[i], i + 1, &out);
    }
    return out;
}

// The bytes are handed over even when writing fails, so callers must look at the result before
// they use them.
bool StageBytes(const StageFileDesc& desc, std::vector<uint8_t>* bytes) {
    MemoryOutStream out;
    bool ok = WriteStages(out, desc);
    *bytes = out.Bytes();
    return ok;
}

// Stops at the first problem and describes it in error. The order matters: later checks use
// template and enemy numbers as indices, which earlier checks have proved to be in range.
bool CheckStages(const StageFileDesc& desc, std::string* error) {
    const auto templateCount = static_cast<int64_t>(desc.templates.size());
    for (size_t i = 0; i < desc.templates.size(); ++i) {
        // An empty slot is refused even if no stage uses it, so the checks below can read any
        // template without testing its presence.
        if (desc.templates[i].present == 0) {
            *error = "enemy slot " + std::to_string(i) + " is empty";
            return false;
        }
    }
    if (desc.stages.empty()) {
        *error = "there are no stages";
        return false;
    }
    for (size_t s = 0; s < desc.stages.size(); ++s) {
        const StageDesc& st = desc.stages[s];
        const std::string name = "stage " + std::to_string(s + 1);
        // Always returns false, so a check can report its message and leave in one statement.
        auto fail = [&](const std::string& m) {
            *error = name + ": " + m;
            return false;
        };
        if (st.present == 0) {
            return fail("the slot is empty");
        }
        const size_t n = st.startX.size();
        if (n == 0) {
            return fail("no enemies");
        }
        // The start positions give the length that the other lists and the stored count must
        // match. From here on, one index is valid in all of them.
        if (st.templateIndices.size() != n || st.entryTicks.size() != n ||
            st.leaderIndices.size() != n || st.enemyCount != static_cast<int64_t>(n)) {
            return fail("the enemy lists differ in length");
        }
        for (size_t j = 0; j < n; ++j) {
            const std::string enemy = "enemy " + std::to_string(j);
            if (st.templateIndices[j] < 0 || st.templateIndices[j] >= templateCount) {
                return fail(enemy + " names a template that does not exist");
            }
            const int32_t leader = st.leaderIndices[j];
            // Taken only after the template number has passed the range check above.
            const EnemyTemplateDesc& e = desc.templates[st.templateIndices[j]].enemy;
            if (leader != -1 && (leader < 0 || leader >= static_cast<int64_t>(n))) {
                return fail(enemy + " follows an enemy that does not exist");
            }
            // Pattern 10 needs another enemy to follow, so enemy 4 with leader 4 fails like one
            // with no leader. Other patterns may name a leader or leave it at -1.
            if (e.movementPattern == 10 && (leader == -1 || leader == static_cast<int64_t>(j))) {
                return fail(enemy + " is a follower without a leader");
            }
            if (st.entryTicks[j] < 0) {
                return fail(enemy + " enters before the stage starts");
            }
        }
        if (st.bossIndex < 0 || st.bossIndex >= static_cast<int64_t>(n)) {
            return fail("no boss");
        }
        const size_t boss = static_cast<size_t>(st.bossIndex);
        const int32_t bossPattern = desc.templates[st.templateIndices[boss]].enemy.movementPattern;
        if (bossPattern != 5 && bossPattern != 6) {
            // Any other pattern may leave the screen, and the stage would
            // never end.
            return fail("the boss does not fly a boss pattern (5 or 6)");
        }
        // An enemy may enter in the same tick as the boss, but later only if the boss is its
        // leader. With the boss at tick 900, an enemy at 950 passes only as a follower of the
        // boss.
        for (size_t j = 0; j < n; ++j) {
            if (st.leaderIndices[j] != st.bossIndex && st.entryTicks[j] > st.entryTicks[boss]) {
                return fail("enemy " + std::to_string(j) + " enters after the boss");
            }
        }
        // Entry ticks are known to be at least 0 by now, so the first checkpoint always passes the
        // order check. Later ones may share a tick with the one before but not precede it.
        int32_t lastTick = -1;
        std::set<int32_t> seen;
        for (int32_t c : st.checkpoints) {
            if (c < 0 || c >= static_cast<int64_t>(n)) {
                return fail("a checkpoint names an enemy that does not exist");
            }
            if (!seen.insert(c).second) {
                return fail("enemy " + std::to_string(c) + " is a checkpoint twice");
            }
            // A checkpoint holds the schedule while it flies; a follower may
            // drift off the screen without leaving, and hold it for ever.
            const int32_t pattern = desc.templates[st.templateIndices[c]].enemy.movementPattern;
            if (pattern == 10) {
                return fail("checkpoint enemy " + std::to_string(c) + " is a follower");
            }
            if (st.entryTicks[c] < lastTick) {
                return fail("checkpoint enemy " + std::to_string(c) +
                            " enters before the checkpoint listed ahead of it");
            }
            lastTick = st.entryTicks[c];
        }
    }
    return true;
}

// Turns stage text into file bytes without calling CheckStages, so unlike BuildStageData it also
// accepts a stage that breaks those rules.
bool CompileStageText(const std::string& text, const std::string& fileName,
                      const std::string& baseDir, std::vector<uint8_t>* bytes, std::string* error) {
    StageFileDesc desc;
    if (!ParseStageText(text, fileName, baseDir, &desc, error)) {
        return false;
    }
    if (!StageBytes(desc, bytes)) {
        *error = fileName + ": a template has more gun layers than a ship keeps";
        return false;
    }
    return true;
}

bool DumpStageBytes(const std::vector<uint8_t>& bytes, std::string* text) {
    MemoryInStream in(bytes.data(), bytes.size());
    StageFileDesc desc;
    // Bytes after the last stage are not part of the data; the dump shows
    // what the game reads.
    if (ReadStages(in, &desc) == StageReadResult::Malformed) {
        return false;
    }
    *text = DumpStages(desc);
    return true;
}

bool IsStageFileName(const std::string& name) {
    // Without this test the subtraction below would wrap around for a short name, and substr would
    // throw.
    if (name.size() < 4) {
        return false;
    }
    return LowerName(name.substr(name.size() - 4)) == ".stg";
}

// Parses, checks and writes the stage source, in that order, so bytes are made only from data that
// passed CheckStages.
bool BuildStageData(const std::string& assetsDir, std::vector<uint8_t>* bytes, bool* present,
                    std::string* error) {
    // With an error code, exists does not throw. A path that cannot be examined counts as missing.
    std::error_code ec;
    const std::string path = StageSourcePath(assetsDir);
    *present = std::filesystem::exists(path, ec);
    // Having no stage source is not an error: the result is true, present is false and bytes is
    // not touched. Callers have to test present as well.
    if (!*present) {
        return true;
    }
    StageFileDesc desc;
    if (!ParseStageFile(path, &desc, error)) {
        return false;
    }
    // CheckStages names only the stage or slot, so the path is put in front of its message.
    if (!CheckStages(desc, error)) {
        *error = path + ": " + *error;
        return false;
    }
    if (!StageBytes(desc, bytes)) {
        *error = path + ": a template has more gun layers than a ship keeps";
        return false;
    }
    return true;
}

// The one place that builds this path, so that building and counting look at the same file.
std::string StageSourcePath(const std::string& assetsDir) {
    return assetsDir + "/stages/game.zst";
}

// Returns -1 when the source is missing, does not parse or has no stages. The parser's message is
// dropped, and CheckStages is not run.
int CountStageSources(const std::string& assetsDir) {
    std::error_code ec;
    const std::string path = StageSourcePath(assetsDir);
    if (!std::filesystem::exists(path, ec)) {
        return -1;
    }
    StageFileDesc desc;
    std::string error;
    if (!ParseStageFile(path, &desc, &error) || desc.stages.empty()) {
        return -1;
    }
    // Counts every slot, including those written as "stage none".
    return static_cast<int>(desc.stages.size());
}
