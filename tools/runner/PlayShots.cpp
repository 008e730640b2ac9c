// zdc play: the pilot flying stage after stage, frame by frame, and the
// account of each.
#include "PlayShots.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

#include "PlayPilot.h"
#include "Shots.h"
#include "app/Program.h"
#include "context/GameContext.h"
#include "context/ScreenNames.h"
#include "game/GameplayState.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "util/System.h"

namespace fs = std::filesystem;

namespace {

// Runs the game from a scratch folder and flies it in one loop: each pass steers the ship, runs
// one frame, then compares the world with what the stage's watch remembers. A difference becomes a
// line of the report or a picture, and the watch is marked so that the same event is not told
// again. The clock adds a fixed step per frame, so the times are game time and do not depend on
// how fast the machine runs. The watch is replaced when a new stage reaches play, while the clocks
// of the weapon show, the bomb and the ending live outside it.
constexpr float kFrameSeconds = kRunFrameMs / 1000.0f;

// The weapon lines in upgrade order, shown when asked for.
constexpr int32_t kWeaponShow[] = {
    kWeaponTwin,    kWeaponRapidTwin, kWeaponQuad,           kWeaponFan,
    kWeaponRockets, kWeaponMissiles,  kWeaponTripleMissiles, kWeaponSwarm,
    kWeaponLaser,   kWeaponLongLaser, kWeaponTripleLaser,    kWeaponBeam,
};

// Pads the number to six characters so that the times line up: 12.34 gives "  12.3 s".
std::string Seconds(float t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%6.1f s", t);
    return buf;
}

// What happens in one stage, as it is flown.
struct StageWatch {
    // Stays 0 until the first stage reaches play; the loop uses that to tell that there is nothing
    // to watch yet.
    int number = 0;
    // The run's clock when the stage began. The other times kept here, except nextShot, count from
    // it.
    float start = 0;
    std::vector<int> checkpoints;
    std::set<int> releasedCheckpoints, fallenCheckpoints;
    bool bossIn = false, bossDying = false, warned = false, bossShot = false, blastShot = false;
    float bossInAt = 0, bossDyingAt = 0;
    int kills = 0;
    // One flag per enemy, since a ship is dying for many frames but is one kill.
    std::vector<int> seenDying;
    std::set<int> itemTypesShot;
    int drops[7] = {};
    // Each slot's active flag in the frame before; a drop is counted when a slot goes from
    // inactive to active.
    std::vector<int> itemWasActive = std::vector<int>(kItemCount, 0);
    float nextShot = 0;
    int losses = 0;
    // Time of the loss being followed, or -1 when the next loss may be reported.
    float lostAt = -1;
};

}  // namespace

bool RunPlay(const PlayOptions& o, std::string* report, std::string* error) {
    std::error_code ec;
    if (!o.outDir.empty()) {
        fs::create_directories(o.outDir, ec);
    }
    fs::path folder;
    // Failing here leaves *report untouched; later failures still hand over the account gathered
    // so far.
    if (!MakeScratchGame("play", o.dataDir, &folder, error)) {
        return false;
    }

    bool ok = true;
    std::string out;
    // Does nothing without an output folder, so the callers below need not ask.
    auto shot = [&](const std::string& name) {
        if (!o.outDir.empty()) {
            platform::headless::SaveFramePng((fs::path(o.outDir) / name).string());
        }
    };
    {
        // The program lives in an inner block so that it is destroyed before the headless machine
        // is reset and the scratch folder removed.
        Program program([&](GameContext& c) {
            // What the load screen would have done, then straight into play.
            const String dir = GetAppDir();
            c.font.Load(dir + "DATA\\FONT.BMP", 0x000000);
            c.fontBlack.Load(dir + "DATA\\FONTBLACK.BMP", 0xFFFFFF);
            c.sprites.SetCache(&c.bitmaps);
            c.sprites.LoadFromFile(c.spritePath);
            c.soundEnabled = 0;
            c.stage = o.stage;
            c.SetStartState(kScreenGameplay);
        });
        if (!program.Start()) {
            *error = "the game ended at start-up";
            ok = false;
        }
        GameplayState* play =
            ok ? dynamic_cast<GameplayState*>(program.Context()->FindState(kScreenGameplay))
               : nullptr;
        if (ok && !play) {
            *error = "no gameplay screen";
            ok = false;
        }
        if (ok && o.stage > 1) {
            // The screen starts every new game at stage 1; begin the
            // intro's count further on instead.
            play->world.stageNumber = o.stage - 1;
        }
        float clock = 0;
        // Stages finished, counted when the intro of the next one begins.
        int flown = 0;
        StageWatch watch;
        size_t weaponStep = 0;
        // Below zero means the weapon show is off; 0 means that its first weapon is due at once.
        float weaponClock = -1;
        float bombClock = -1;
        float clearedAt = -1;
        float endedAt = -1;
        while (ok) {
            World& w = play->world;
            // Waiting for play as well as for a new number leaves the old watch in use through the
            // intro, and sizes the new one by the enemy count that play begins with.
            if (w.stageNumber != watch.number && w.phase == kPhasePlay) {
                watch = StageWatch();
                watch.number = w.stageNumber;
                watch.start = clock;
                watch.nextShot = clock + 2.0f;
                watch.seenDying.assign(size_t(w.EnemyCount()), 0);
                if (const StageData* st = w.CurrentStage()) {
                    watch.checkpoints = st->checkpoints;
                }
                out += "stage " + std::to_string(watch.number) + ": " +
                       std::to_string(w.EnemyCount()) + " enemies\n";
                clearedAt = -1;
                // The show runs in the first stage flown only.
                if (o.weapons && flown == 0) {
                    weaponClock = 0;
                }
            }
            if (o.weapons && weaponClock >= 0 && w.phase == kPhasePlay &&
                w.player.animationState != kShipEntering) {
                // Each weapon is held for about 2.5 seconds. Setting the clock to 0 below does not
                // change weapons again on the next pass, because a frame's time is added to it in
                // this same pass.
                if (weaponClock == 0 || weaponClock > 2.5f) {
                    if (weaponStep >= std::size(kWeaponShow)) {
                        // Then the bomb, as the bomb key sets it off.
                        weaponClock = -1;
                        w.player.SetWeapon(kWeaponTwin);
                        if (w.player.bombs > 0 && w.bombActive == 0) {
                            --w.player.bombs;
                            w.bombActive = 1;
                            bombClock = 0;
                        }
                    } else {
                        w.player.SetWeapon(kWeaponShow[weaponStep++]);
                        weaponClock = 0;
                    }
                }
                if (weaponClock >= 0) {
                    float before = weaponClock;
                    weaponClock += kFrameSeconds;
                    // True only in the frame that crosses 1.6 seconds, so each weapon gets one
                    // picture, with time for its shots to spread.
                    if (before < 1.6f && weaponClock >= 1.6f) {
                        shot("weapon_" + std::to_string(w.player.weaponType) + ".png");
                    }
                }
            }
            if (bombClock >= 0) {
                const float before = bombClock;
                bombClock += kFrameSeconds;
                // The same crossing test for three moments of the blast, giving bomb_0.15.png,
                // bomb_0.50.png and bomb_1.00.png.
                for (float at : {0.15f, 0.5f, 1.0f}) {
                    if (before < at && bombClock >= at) {
                        char name[32];
                        std::snprintf(name, sizeof name, "bomb_%.2f.png", at);
                        shot(name);
                    }
                }
                if (bombClock > 1.5f) {
                    bombClock = -1;
                }
            }
            // Comes after the weapon and bomb changes and before the frame, so that the frame runs
            // with all of them in place.
            SteerPilot(w, o.immortal);
            if (!RunGameFrame(program)) {
                *error = "the game ended";
                ok = false;
                break;
            }
            clock += kFrameSeconds;
            const float t = clock - watch.start;
            if (watch.number == 0) {
                // Half a minute of game time is the limit for reaching play. The continue goes
                // back to the loop's test, which sees ok false and ends the run.
                if (clock > 30) {
                    *error = "the stage did not start";
                    ok = false;
                }
                continue;
            }
            const StageData* st = w.CurrentStage();
            const std::string prefix = 's' + std::to_string(watch.number) + '_';
            if (st && w.EnemyCount() > 0) {
                for (int c : watch.checkpoints) {
                    // An index outside the enemy list is passed over, as it would read beyond the
                    // array.
                    if (c < 0 || c >= w.EnemyCount()) {
                        continue;
                    }
                    const EnemyShip& e = w.Enemies()[c];
                    if (e.entered && !watch.releasedCheckpoints.count(c)) {
                        watch.releasedCheckpoints.insert(c);
                        out += "  checkpoint " + std::to_string(c) + " in at " + Seconds(t) +
                               " (tick " + std::to_string(w.scheduleTick) + ")\n";
                    }
                    if (e.dying && !watch.fallenCheckpoints.count(c)) {
                        watch.fallenCheckpoints.insert(c);
                        out +=
                            "  checkpoint " + std::to_string(c) + " down at " + Seconds(t) + "\n";
                    }
                }
                const int bossIndex = st->bossIndex;
                // A boss index outside the list, such as -1, skips the warning, the boss lines and
                // their pictures.
                if (bossIndex >= 0 && bossIndex < w.EnemyCount()) {
                    const EnemyShip& b = w.Enemies()[bossIndex];
                    if (!watch.warned && play->warningTime > 1.6f) {
                        watch.warned = true;
                        shot(prefix + "warning.png");
                    }
                    if (b.entered && !watch.bossIn) {
                        watch.bossIn = true;
                        watch.bossInAt = t;
                        out += "  boss in at " + Seconds(t) + " (tick " +
                               std::to_string(w.scheduleTick) + ")\n";
                    }
                    // Nine seconds after the boss enters, so the picture shows the fight and not
                    // its arrival.
                    if (watch.bossIn && !watch.bossShot && t > watch.bossInAt + 9) {
                        watch.bossShot = true;
                        shot(prefix + "boss.png");
                    }
                    if (b.dying && !watch.bossDying) {
                        watch.bossDying = true;
                        watch.bossDyingAt = t;
                        out += "  boss down at " + Seconds(t) + " (fight " +
                               Seconds(t - watch.bossInAt) + ")\n";
                    }
                    if (watch.bossDying && !watch.blastShot && t > watch.bossDyingAt + 0.7f) {
                        watch.blastShot = true;
                        shot(prefix + "boss_explodes.png");
                    }
                }
                // Bounded by both sizes, because seenDying was sized when the stage began and the
                // enemy count is read anew each frame.
                for (int j = 0; j < w.EnemyCount() && j < int(watch.seenDying.size()); ++j) {
                    if (w.Enemies()[j].dying && !watch.seenDying[size_t(j)]) {
                        watch.seenDying[size_t(j)] = 1;
                        ++watch.kills;
                    }
                }
            }
            if (w.player.dying && watch.lostAt < 0) {
                watch.lostAt = t;
                ++watch.losses;
                out += "  ship lost at " + Seconds(t) + "\n";
            }
            if (watch.lostAt >= 0 && t > watch.lostAt + 0.25f) {
                // The window is one frame wide, so a ship that stays dying for longer is still
                // pictured once.
                if (t < watch.lostAt + 0.25f + kFrameSeconds) {
                    shot(prefix + "lost" + std::to_string(watch.losses) + ".png");
                }
                // Only a ship that is no longer dying makes the watch ready again; otherwise one
                // loss would be counted over and over.
                if (!w.player.dying) {
                    watch.lostAt = -1;
                }
            }
            for (int i = 0; i < kItemCount; ++i) {
                const Item& it = w.items[i];
                // The range check guards the seven counters of drops against any other type
                // number.
                if (it.active && !watch.itemWasActive[size_t(i)] && it.itemType >= 0 &&
                    it.itemType < 7) {
                    ++watch.drops[it.itemType];
                }
                watch.itemWasActive[size_t(i)] = it.active;
                // The first item of each type in a stage is pictured once it has come down past
                // 0.3 of the screen height.
                if (it.active && it.y > 0.3f && !watch.itemTypesShot.count(it.itemType)) {
                    watch.itemTypesShot.insert(it.itemType);
                    shot(prefix + "item" + std::to_string(it.itemType) + ".png");
                }
            }
            if (o.shotEvery > 0 && w.phase == kPhasePlay && clock >= watch.nextShot) {
                char name[64];
                // In stage 2, 45.7 seconds in, the name is s2_045.png; the zeros keep the files in
                // time order.
                std::snprintf(name, sizeof name, "%s%03d.png", prefix.c_str(), int(t));
                shot(name);
                watch.nextShot = clock + o.shotEvery;
            }
            if (w.phase == kPhaseStageClear && clearedAt < 0) {
                clearedAt = t;
                out += "  cleared at " + Seconds(t) + ", " + std::to_string(watch.kills) +
                       " kills, score " + std::to_string(w.score) + ", items";
                for (int k = 0; k < 7; ++k) {
                    out += ' ' + std::to_string(watch.drops[k]);
                }
                out += ", weapon " + std::to_string(w.player.weaponType) + "\n";
            }
            if (clearedAt >= 0 && t > clearedAt + 1.0f && t < clearedAt + 1.0f + kFrameSeconds) {
                shot(prefix + "clear.png");
            }
            // With one stage asked for, flown is still 0 and 0 + 1 reaches it, so the run ends
            // here. The 1.5 seconds leave room for the picture taken at 1.0.
            if (clearedAt >= 0 && t > clearedAt + 1.5f && flown + 1 >= o.stages) {
                break;
            }
            if (w.phase == kPhaseIntro && clearedAt >= 0) {
                ++flown;
                // Cleared so that the old stage's clear time cannot end the run or take a picture
                // during the next intro.
                clearedAt = -1;
            }
            if (w.phase == kPhaseGameOver || w.phase == kPhaseAllClear) {
                // The banners take a moment to come in.
                if (endedAt < 0) {
                    endedAt = t;
                    out += w.phase == kPhaseGameOver ? "  game over at " : "  all clear at ";
                    out += Seconds(t) + ", score " + std::to_string(w.score) + "\n";
                }
                if (t > endedAt + 2.5f) {
                    shot(prefix + (w.phase == kPhaseGameOver ? "gameover.png" : "allclear.png"));
                    break;
                }
            }
            // Measured from the start of the stage, not of the run. Giving up is reported but
            // leaves ok true, so RunPlay still succeeds.
            if (t > o.maxSeconds) {
                out += "  still flying after " + Seconds(t) + " at tick " +
                       std::to_string(w.scheduleTick) + "\n";
                shot(prefix + "timeout.png");
                break;
            }
        }
        if (program.App()) {
            program.Finish();
        }
    }
    platform::headless::Reset();
    fs::remove_all(folder, ec);
    *report = out;
    return ok;
}
