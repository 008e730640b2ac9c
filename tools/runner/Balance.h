// zdc balance: the pilot flies every stage from its start (as the level
// menu starts it: three lives, the first weapon) at each of its skills over
// many seeds, and the runs are summed up in one row per stage and skill:
// ships lost, time to the clear, score, the longest life of a checkpoint
// ship and the length of the boss fight. The lives are topped up, so every
// run reaches the end of its stage and every loss is counted.
#pragma once

#include <string>
#include <vector>

#include "game/StageFormat.h"

class GameContext;
class SpriteCollection;

// What one run of one stage came to.
struct StageRun {
    bool cleared = false;
    int losses = 0;               // ships shot down
    float seconds = 0;            // from the stage's start to its clear (or the give-up)
    int32_t score = 0;            // at the clear
    float longestCheckpoint = 0;  // seconds one checkpoint ship held the schedule
    float bossFight = 0;          // seconds from the boss's entry to its fall
};

// Flies stage `stage` (1-based) once with the game's random numbers seeded
// with `seed`, giving up after maxSeconds. The sprites must be loaded.
StageRun FlyStage(const SpriteCollection& sprites, const StageFileDesc& stages, int stage,
                  int skill, unsigned seed, float maxSeconds = 600.0f);

// How long the enemy of template slot `slot` flies when it enters alone
// at x, with an unhurtable pilot under it that fires the first weapon all
// the time (fire) or never fires: seconds from its entry until it is shot
// down (*killed set) or has left the screen, at most maxSeconds.
float LoneShipLife(const SpriteCollection& sprites, const StageFileDesc& stages, int32_t slot,
                   float x, bool fire, bool* killed, float maxSeconds = 60.0f);

// One row of the table: the runs of one stage at one skill.
struct BalanceRow {
    int stage = 0;
    int skill = 0;
    int runs = 0;
    int cleared = 0;
    double losses = 0;  // mean
    int mostLosses = 0;
    double seconds = 0;           // mean
    double score = 0;             // mean
    float longestCheckpoint = 0;  // over all runs
    double bossFight = 0;         // mean
    float longestBossFight = 0;
};

struct BalanceOptions {
    std::string dataDir;  // a built Data folder
    int seeds = 12;
    unsigned firstSeed = 1;
    int firstStage = 1;
    int lastStage = 0;         // 0: the last there is
    bool checkpoints = false;  // zdc balance --checkpoints: the lone-ship table instead
};

// Rows ordered by stage, then skill. False with *error when the data
// cannot be read.
bool RunBalance(const BalanceOptions& options, std::vector<BalanceRow>* rows, std::string* error);
// The sums of the runs of one stage at one skill.
BalanceRow SumRuns(int stage, int skill, const std::vector<StageRun>& runs);
// The checkpoint ships of the stages, alone against the first weapon: one
// line per template slot, how long it takes to shoot one down and how
// long one stays when nobody fires.
std::string CheckpointTable(const SpriteCollection& sprites, const StageFileDesc& stages);
// Reads the collection and the stages of a built Data folder.
bool LoadBuiltData(const std::string& dataDir, GameContext* context, StageFileDesc* stages,
                   std::string* error);
// The table as text, one line per row under a heading.
std::string BalanceTable(const std::vector<BalanceRow>& rows);
// The targets the stages are tuned to: at each skill the losses at most
// double from one stage to the next (none counts as one), the average
// pilot clears stage 1 with at most one loss, no checkpoint ship holds the
// schedule longer than 20 s and no boss fight lasts longer than 90 s, and
// every run clears its stage. Each miss is a line of *misses.
bool MeetsTargets(const std::vector<BalanceRow>& rows, std::string* misses);
