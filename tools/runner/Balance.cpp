// zdc balance: stage runs at every skill, their sums and the targets.
#include "Balance.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>

#include "PlayPilot.h"
#include "Shots.h"
#include "context/GameContext.h"
#include "game/World.h"
#include "sprite/SpriteCollection.h"
#include "util/Stream.h"
#include "util/System.h"

namespace {

// Worlds are stepped by this fixed amount and the clocks add the same amount, so all measured
// seconds are game time, not real time.
constexpr float kFrameSeconds = kRunFrameMs / 1000.0f;
// Both limits are in seconds and compared with a strict "greater than", so a ship that holds on
// for exactly 20 s still passes.
constexpr float kCheckpointTarget = 20.0f;
constexpr float kBossTarget = 90.0f;

}  // namespace

StageRun FlyStage(const SpriteCollection& sprites, const StageFileDesc& stages, int stage,
                  int skill, unsigned seed, float maxSeconds) {
    StageRun run;
    // Seeded before the world is loaded and started, so that whatever those steps draw at random
    // also follows from the run's seed.
    SeedRandom(seed);
    World w;
    w.LoadStage(sprites, WorldSounds(), stages);
    w.StartAtStage(stage);
    const PilotSkill pilot = PilotSkillLevel(skill);
    PilotMemory memory;
    // Stands still until play begins, so maxSeconds limits the time played and not the intro.
    float clock = 0;
    bool started = false, wasDying = false;
    // Enemy index to the clock at its entry, or -1 once its time has been taken. The key stays in
    // the map, so a ship is timed only once.
    std::map<int, float> checkpointIn;
    float bossIn = -1;
    while (clock < maxSeconds) {
        // The lives never run out, so that the stage is flown to its end.
        w.lives = 3;
        // Steering comes before the update, so the pilot's choice acts in this very frame; its
        // memory carries over from frame to frame.
        SteerPilot(w, false, pilot, &memory);
        w.Update(kFrameSeconds);
        const StageData* st = w.CurrentStage();
        if (!started) {
            if (w.phase != kPhasePlay || st == nullptr) {
                continue;  // the intro does not count
            }
            started = true;
        }
        clock += kFrameSeconds;
        // Only the change from flying to dying counts: a ship that is dying for 30 frames in a row
        // is one loss, not 30.
        if (w.player.dying && !wasDying) {
            ++run.losses;
        }
        wasDying = w.player.dying != 0;
        const EnemyShip* enemies = w.Enemies();
        for (int32_t c : st->checkpoints) {
            if (c < 0 || c >= w.EnemyCount()) {
                continue;
            }
            const EnemyShip& e = enemies[c];
            auto in = checkpointIn.find(c);
            // Entry and end are handled in separate branches, so they fall in different frames. A
            // ship that enters at 12.0 s and is gone or dying at 19.5 s held on for 7.5 s.
            if (in == checkpointIn.end()) {
                if (e.entered) {
                    checkpointIn[c] = clock;
                }
            } else if (in->second >= 0 && (!e.active || e.dying)) {
                run.longestCheckpoint = std::max(run.longestCheckpoint, clock - in->second);
                in->second = -1;
            }
        }
        if (st->bossIndex >= 0 && st->bossIndex < w.EnemyCount()) {
            const EnemyShip& boss = enemies[st->bossIndex];
            if (bossIn < 0 && boss.entered) {
                bossIn = clock;
            }
            // A bossFight of 0 means "not measured yet", so the first frame in which the boss is
            // dying fixes the length and later ones leave it alone.
            if (bossIn >= 0 && run.bossFight == 0 && boss.dying) {
                run.bossFight = clock - bossIn;
            }
        }
        // Tested after the measurements, so that a ship or boss falling in the clearing frame is
        // still timed.
        if (w.phase == kPhaseStageClear || w.phase == kPhaseAllClear) {
            run.cleared = true;
            break;
        }
    }
    // Whatever still flies at the end held on until then.
    for (const auto& [c, in] : checkpointIn) {
        if (in >= 0) {
            run.longestCheckpoint = std::max(run.longestCheckpoint, clock - in);
        }
    }
    // The boss came in but was never seen dying: its fight counts up to the end of the run, so a
    // run that gave up shows a long fight rather than none.
    if (bossIn >= 0 && run.bossFight == 0) {
        run.bossFight = clock - bossIn;
    }
    run.seconds = clock;
    run.score = w.score;
    return run;
}

float LoneShipLife(const SpriteCollection& sprites, const StageFileDesc& stages, int32_t slot,
                   float x, bool fire, bool* killed, float maxSeconds) {
    StageFileDesc alone;
    // The whole template list is taken over, so that slot keeps its meaning as an index into it.
    alone.templates = stages.templates;
    StageDesc stage;
    stage.enemyCount = 1;
    stage.checkpoints = {0};
    stage.templateIndices = {slot};
    stage.entryTicks = {0};
    stage.startX = {x};
    stage.leaderIndices = {0};
    alone.stages = {stage};
    // The same seed for every call, so the firing and the sparing flight of a ship start from the
    // same random numbers.
    SeedRandom(1);
    World w;
    w.LoadStage(sprites, WorldSounds(), alone);
    *killed = false;
    float clock = 0;
    while (clock < maxSeconds) {
        // A steady gunner at the bottom, under the ship's centre, that
        // cannot be shot down.
        Ship& p = w.player;
        p.hitPoints = 100;
        w.lives = 3;
        p.firing = fire ? 1 : 0;
        // The gunner is steered only once its own entry is over and while it is not dying; in
        // other frames the direction flags stay as they are.
        if (w.phase == kPhasePlay && w.EnemyCount() > 0 && p.animationState != kShipEntering &&
            !p.dying) {
            p.up = 0;
            const EnemyShip& ship = w.Enemies()[0];
            // Positions are in world units but widths in pixels, so half the width is converted
            // before it is added to find the centre.
            const float target = ship.x + ship.width * kUnitsPerPixelX * 0.5f;
            const float centre = p.x + p.width * kUnitsPerPixelX * 0.5f;
            // Within 0.01 of the target neither key is pressed, which keeps the gunner from
            // swinging left and right. With its centre at 0.50 and the target at 0.505 it stays
            // put; at 0.52 it goes right.
            p.left = target < centre - 0.01f ? 1 : 0;
            p.right = target > centre + 0.01f ? 1 : 0;
            p.down = p.y < 0.88f ? 1 : 0;
        }
        w.Update(kFrameSeconds);
        // The cleared phase is let through as well, because the fall of the only enemy may end the
        // stage and must still be seen below.
        if (w.phase != kPhasePlay && w.phase != kPhaseStageClear) {
            continue;
        }
        const EnemyShip& e = w.Enemies()[0];
        if (!e.entered) {
            continue;
        }
        clock += kFrameSeconds;
        // Tested before the active flag, so that a ship shot down is not taken for one that flew
        // away.
        if (e.dying) {
            *killed = true;
            break;
        }
        if (!e.active) {
            break;
        }
    }
    // The time alone does not tell how the flight ended: without *killed the ship either left or
    // was still there when the time ran out.
    return clock;
}

std::string CheckpointTable(const SpriteCollection& sprites, const StageFileDesc& stages) {
    std::map<int32_t, float> slots;  // slot, and the x it enters at
    for (const StageDesc& st : stages.stages) {
        for (int32_t c : st.checkpoints) {
            if (c >= 0 && size_t(c) < st.templateIndices.size() && size_t(c) < st.startX.size()) {
                // emplace keeps the first x found for a slot. A template entering at 0.2 in one
                // stage and at 0.6 in a later one is flown from 0.2 only.
                slots.emplace(st.templateIndices[size_t(c)], st.startX[size_t(c)]);
            }
        }
    }
    std::string out = "checkpoint slot  hp     shot down in  stays when spared\n";
    for (const auto& [slot, x] : slots) {
        bool killed = false, spared = false;
        const float down = LoneShipLife(sprites, stages, slot, x, true, &killed);
        const float stays = LoneShipLife(sprites, stages, slot, x, false, &spared);
        char line[160];
        // A "+" after the first time means the ship was not shot down, so the real time is longer
        // or there is none; "(killed)" marks a ship that died although nobody fired.
        std::snprintf(line, sizeof line, "%15d  %5d  %10.1f s%s  %15.1f s%s\n", int(slot),
                      int(stages.templates[size_t(slot)].enemy.hitPoints), double(down),
                      killed ? " " : "+", double(stays), spared ? " (killed)" : "");
        out += line;
    }
    return out;
}

// Adds everything up first and divides at the end, while the worst values are kept as they are:
// losses of 1, 2 and 6 give a mean of 3 and a most of 6.
BalanceRow SumRuns(int stage, int skill, const std::vector<StageRun>& runs) {
    BalanceRow row;
    row.stage = stage;
    row.skill = skill;
    row.runs = int(runs.size());
    for (const StageRun& r : runs) {
        row.cleared += r.cleared ? 1 : 0;
        row.losses += r.losses;
        row.mostLosses = std::max(row.mostLosses, r.losses);
        row.seconds += r.seconds;
        row.score += r.score;
        row.longestCheckpoint = std::max(row.longestCheckpoint, r.longestCheckpoint);
        row.bossFight += r.bossFight;
        row.longestBossFight = std::max(row.longestBossFight, r.bossFight);
    }
    // Without runs the sums stay 0; dividing them would give values that are not numbers.
    if (row.runs > 0) {
        row.losses /= row.runs;
        row.seconds /= row.runs;
        row.score /= row.runs;
        row.bossFight /= row.runs;
    }
    return row;
}

bool LoadBuiltData(const std::string& dataDir, GameContext* context, StageFileDesc* stages,
                   std::string* error) {
    // The collection names its bitmaps from the game's folder, Data's
    // parent, so a folder of another name would fly sprites without pictures.
    std::string name = std::filesystem::path(dataDir).lexically_normal().filename().string();
    // A path with a slash at its end has an empty file name: for "out/Data/" the parent path is
    // "out/Data", whose last part is the name wanted.
    if (name.empty()) {
        name = std::filesystem::path(dataDir).lexically_normal().parent_path().filename().string();
    }
    // Upper and lower case count as equal. The character goes in as unsigned because tolower is
    // undefined for negative values other than EOF.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (name != "data") {
        *error = dataDir + " is not a built Data folder";
        return false;
    }
    const std::string data = dataDir + "/";
    const std::string gameDir = dataDir + "/../";
    context->sprites.SetCache(&context->bitmaps);
    FileInStream in;
    const std::string collection = data + "Shooting.gan";
    if (!in.Open(collection.c_str()) ||
        !context->sprites.LoadFromStream(in, collection.c_str(), gameDir.c_str())) {
        *error = "cannot read " + collection;
        return false;
    }
    if (!ReadStageFile((data + "Game.stg").c_str(), stages)) {
        *error = "cannot read " + data + "Game.stg";
        return false;
    }
    return true;
}

bool RunBalance(const BalanceOptions& o, std::vector<BalanceRow>* rows, std::string* error) {
    GameContext context;
    StageFileDesc stages;
    if (!LoadBuiltData(o.dataDir, &context, &stages, error)) {
        return false;
    }
    const int count = int(stages.stages.size());
    // Stages count from 1. With 5 stages, a lastStage of 0 or 9 gives 5 and one of 3 gives 3; a
    // first stage past the last gives no rows, and the call still succeeds.
    const int last = o.lastStage > 0 ? std::min(o.lastStage, count) : count;
    rows->clear();
    for (int stage = std::max(1, o.firstStage); stage <= last; ++stage) {
        for (int skill = 0; skill < kPilotSkillCount; ++skill) {
            std::vector<StageRun> runs;
            for (int s = 0; s < o.seeds; ++s) {
                // Every stage and skill is flown with the same seeds, 1 to 12 by default, so rows
                // differ by stage and skill and not by the choice of seeds.
                runs.push_back(
                    FlyStage(context.sprites, stages, stage, skill, o.firstSeed + unsigned(s)));
            }
            rows->push_back(SumRuns(stage, skill, runs));
        }
    }
    return true;
}

std::string BalanceTable(const std::vector<BalanceRow>& rows) {
    std::string out =
        "stage  skill    runs  cleared  losses (most)  time s   score   checkpoint s  boss s "
        "(longest)\n";
    for (const BalanceRow& r : rows) {
        char line[200];
        // The column widths here match the heading above, so change both together.
        std::snprintf(line, sizeof line,
                      "%5d  %-7s  %4d  %7d  %6.2f (%4d)  %6.1f  %6.0f  %12.1f  %6.1f (%6.1f)\n",
                      r.stage, PilotSkillName(r.skill), r.runs, r.cleared, r.losses, r.mostLosses,
                      r.seconds, r.score, double(r.longestCheckpoint), r.bossFight,
                      double(r.longestBossFight));
        out += line;
    }
    return out;
}

bool MeetsTargets(const std::vector<BalanceRow>& rows, std::string* misses) {
    misses->clear();
    auto miss = [&](const BalanceRow& r, const std::string& what) {
        *misses +=
            "stage " + std::to_string(r.stage) + " " + PilotSkillName(r.skill) + ": " + what + "\n";
    };
    // Points into rows, which is not changed here, at the latest row seen for each skill.
    std::map<int, const BalanceRow*> previous;  // by skill
    for (const BalanceRow& r : rows) {
        char text[120];
        if (r.cleared < r.runs) {
            miss(r, std::to_string(r.runs - r.cleared) + " runs not cleared");
        }
        if (r.longestCheckpoint > kCheckpointTarget) {
            std::snprintf(text, sizeof text, "a checkpoint ship held on for %.1f s",
                          double(r.longestCheckpoint));
            miss(r, text);
        }
        if (r.longestBossFight > kBossTarget) {
            std::snprintf(text, sizeof text, "a boss fight lasted %.1f s",
                          double(r.longestBossFight));
            miss(r, text);
        }
        if (r.skill == 1 && r.stage == 1 && r.losses > 1.0) {
            std::snprintf(text, sizeof text, "%.2f losses on the first stage", r.losses);
            miss(r, text);
        }
        auto before = previous.find(r.skill);
        // Compared only with the stage directly before, which relies on the rows being ordered by
        // stage; after a gap in the stages the check is left out.
        if (before != previous.end() && before->second->stage == r.stage - 1) {
            // Means below 1 count as 1, so a nearly lossless stage does not make the next one
            // fail: after 0.3 losses up to 2.0 are allowed, after 2.5 up to 5.0.
            const double base = std::max(1.0, before->second->losses);
            if (r.losses > 2.0 * base) {
                std::snprintf(text, sizeof text, "%.2f losses after %.2f on stage %d", r.losses,
                              before->second->losses, before->second->stage);
                miss(r, text);
            }
        }
        // Stored after the comparison, or the row would be measured against itself.
        previous[r.skill] = &r;
    }
    return misses->empty();
}
