// GameplayState: starting and leaving a game, and the frame by world phase:
// the world's update, the music and jingles, the boss warning, the energy
// bar's colour and the end of a game.
#include "game/GameplayState.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "context/GameContext.h"
#include "context/ScreenNames.h"
#include "game/ContinueFile.h"
#include "game/ContinueRules.h"
#include "game/ReplayFile.h"
#include "sprite/SpriteCollection.h"
#include "util/Log.h"
#include "util/Stream.h"
#include "util/System.h"

namespace {

// Seconds the game over banner and the ending stay before the high scores.
constexpr float kGameOverWait = 7.0f;
constexpr float kEndingWait = 15.0f;
// The warning runs from this many schedule ticks before the boss enters.
constexpr int64_t kWarningTicks = 5;
// Below this many hit points (the bar's last colour) the energy warning
// sounds, once each time the ship falls below it.
constexpr int32_t kLowEnergy = 20;
// The players of the music during play.
constexpr int kGameplayMusic[] = {SoundStage,           SoundStageTrack1,     SoundStageTrack1 + 1,
                                  SoundStageTrack1 + 2, SoundStageTrack1 + 3, SoundStageTrack1 + 4,
                                  SoundBossTheme};

// The energy bar's colour frame for the player's hit points; below 20 the
// last one stays.
float BarColourFor(int32_t hitPoints, float current) {
    if (hitPoints >= 80) {
        return 0.6f;
    }
    if (hitPoints >= 60) {
        return 0.4f;
    }
    if (hitPoints >= 40) {
        return 0.2f;
    }
    if (hitPoints >= 20) {
        return 0.0f;
    }
    return current;
}

}  // namespace

GameplayState::GameplayState() = default;
GameplayState::~GameplayState() = default;

bool GameplayState::Enter() {
    GameContext& game = Game();
    playTime = 0.0f;
    numeric = game.sprites.GetObject("NUMERIC");
    backgrounds = game.sprites.GetObject("BG");
    continuedRecord.clear();
    if (!game.demoReplay.IsEmpty()) {
        const String demo = game.demoReplay;
        game.demoReplay.Clear();
        std::vector<uint8_t> bytes;
        std::string problem;
        if (!ReadReplayFile(demo, &bytes, &problem)) {
            WriteLog(String("No demo: ") + problem.c_str());
            SetNextState(kScreenMainMenu);
            return true;
        }
        PlayReplay(std::move(bytes), ReplayMode::Demo);
    }
    if (Replaying()) {
        StartPlayback();
        return true;
    }
    // The game's one seed: every random number of the game follows from
    // it, so that its replay plays the same game.
    const uint32_t seed = game.DrawGameSeed();
    SeedRandom(seed);
    StartGame(game.stage);
    if (recordGames) {
        // A continue that found no saved game (or a damaged one) plays a
        // new game at the first stage.
        const int32_t stage = !continuedRecord.empty() ? 0 : game.stage >= 1 ? game.stage : 1;
        StartRecording(seed, stage, continuedRecord);
    }
    return true;
}

WorldSounds GameplayState::EffectSounds() const {
    GameContext& game = Game();
    WorldSounds effects;
    if (game.soundEnabled != 0) {
        effects.explosion = &game.sounds[SoundExplosion];
        effects.damage = &game.sounds[SoundDamage];
        effects.pickup = &game.sounds[SoundPickup];
        effects.shot = &game.sounds[SoundShot];
        effects.missile = &game.sounds[SoundMissile];
        effects.laser = &game.sounds[SoundLaser];
        effects.beam = &game.sounds[SoundBeam];
        effects.bossDeath = &game.sounds[SoundBossDeath];
        effects.lost = &game.sounds[SoundLost];
        effects.life = &game.sounds[SoundLife];
        effects.item = &game.sounds[SoundItem];
    }
    return effects;
}

void GameplayState::ResetScreen() {
    camera.minX = 0.0f;
    camera.maxX = 0.0f;
    camera.minY = 0.0f;
    camera.maxY = 0.0f;
    barColour = 0.0f;
    stylusPoint.y = 0;
    energyBar = kFullEnergyBar;
    warningTime = 0.0f;
    stylusSteering = 0;
    stylusPoint.x = 0;
    paused = 0;
    quitChoice = kQuitItemResume;
    quitMenuClock = 0.0f;
}

ScoreRules GameplayState::RulesChosen() const {
    if (Replaying()) {
        // A replay plays by the rules its game was played by.
        return (replayHeader.playSettings & kReplayArcadeScoring) != 0 ? ScoreRules::Arcade
                                                                       : ScoreRules::Classic;
    }
    return Game().settings.classicScoring ? ScoreRules::Classic : ScoreRules::Arcade;
}

void GameplayState::StartGame(int32_t stage) {
    ResetScreen();
    const bool stagesRead = world.LoadStage(Game().sprites, EffectSounds(), RulesChosen()) != 0;
    if (stage == 0 && !stagesRead) {
        // A saved game cannot be judged against stages that did not load:
        // it stays as it is for a later start.
        WriteLog("The saved game is kept as it is: the stages could not be read");
    } else if (stage == 0) {
        ResumeSavedGame();
    } else {
        world.StartAtStage(stage);
    }
    enemyList = world.Enemies();
    background = StageBackground();
    Ship& player = world.player;
    player.minX = camera.minX;
    player.maxX = camera.maxX;
    player.minY = camera.minY;
    player.maxY = camera.maxY;
}

void GameplayState::ResumeSavedGame() {
    if (Replaying()) {
        // The replay holds the record its game continued from.
        world.rules = RulesChosen();
        MemoryInStream in(replayHeader.start.data(), replayHeader.start.size());
        if (LoadGame(in)) {
            continuedRecord = replayHeader.start;
        }
        return;
    }
    const String path = ContinueFilePath();
    // The game goes on by the rules it was started with; without a word on
    // them, by the settings' rules.
    ScoreRules rules = RulesChosen();
    LoadContinueRules(ContinueRulesPath(), &rules);
    world.rules = rules;
    ContinueRecord record;
    PlayerFileStatus status = ReadContinueFile(path, &record);
    if (status == PlayerFileStatus::Read && record.marker == ContinueSavedGame) {
        MemoryInStream in(record.body.data(), record.body.size());
        if (!LoadGame(in) || in.Remaining() != 0) {
            // The world may hold part of the record: a new game from scratch.
            ResetScreen();
            playTime = 0.0f;
            world.LoadStage(Game().sprites, EffectSounds(), RulesChosen());
            status = SetAsideDamaged(
                path, "the saved game is damaged or not for this stage file, a new game starts");
        } else {
            // The record that was loaded is the one the game's replay
            // starts from (the continue file's bound keeps it within a
            // replay's).
            static_assert(kMaxContinueFileSize <= kReplayMaxStartBytes);
            continuedRecord = std::move(record.body);
        }
    }
    Game().NotePlayerFile(PlayerFileContinue, status);
    // What was read is used up; a file that could not be is kept, and so
    // is the word on its rules.
    if (status == PlayerFileStatus::Read) {
        DeleteFile(path);
    }
    if (status != PlayerFileStatus::Unreadable) {
        DeleteFile(ContinueRulesPath());
    }
}

const SpriteAnimation* GameplayState::StageBackground() const {
    const StageData* stage = world.GetStage(world.stageNumber);
    if (backgrounds == nullptr || stage == nullptr) {
        return nullptr;
    }
    return backgrounds->GetAnimation(stage->background);
}

bool GameplayState::Leave() {
    if (Replaying()) {
        StopAllSounds();
        replayMode = ReplayMode::Record;
        replayBytes.clear();
        return true;
    }
    StoreRecording();
    const String path = ContinueFilePath();
    // A game without stages (the stage file failed) is not saved: it would
    // take the place of the player's saved game.
    if (world.phase != kPhaseGameOver && world.phase != kPhaseAllClear && world.StageCount() > 0 &&
        Game().playerFiles.MayReplace(PlayerFileContinue, path)) {
        // A file that cannot be written is skipped (and said so); the old
        // one (if any) stays.
        FileOutStream out(path);
        const bool saved = out.IsOpen() && WriteInt32(out, ContinueSavedGame) && SaveGame(out);
        if (!out.Close() || !saved) {
            Game().ReportSaveFailure("the game");
        } else {
            SaveContinueRules(ContinueRulesPath(), world.rules);
        }
    }
    StopAllSounds();
    return true;
}

void GameplayState::PlayOnce(int slot) const {
    GameContext& game = Game();
    if (game.soundEnabled != 0 && game.sounds[slot].IsPlaying() == 0) {
        game.sounds[slot].Play(0);
    }
}

void GameplayState::StopAllSounds() const {
    for (SoundPlayer& sound : Game().sounds) {
        sound.Stop();
    }
    // The hum is held whole, which Stop leaves alone: played once, it ends
    // with its loop.
    SoundPlayer& beam = Game().sounds[SoundBeam];
    if (beam.IsPlaying() != 0) {
        beam.Play(0);
    }
}

void GameplayState::FinishGame() {
    if (!nextState.IsEmpty()) {
        return;
    }
    if (Replaying()) {
        // A replayed game scores nothing and leaves no file.
        SetNextState(kScreenMainMenu);
        return;
    }
    Game().score = world.score;
    Game().scoreClassic = world.rules == ScoreRules::Classic;
    const String path = ContinueFilePath();
    if (Game().playerFiles.MayReplace(PlayerFileContinue, path)) {
        DeleteFile(path);
        DeleteFile(ContinueRulesPath());
    }
    SetNextState(kScreenHighScore);
}

bool GameplayState::Update(float dt, int) {
    if (Replaying()) {
        return UpdatePlayback(dt);
    }
    RecordFrame(dt);
    PlayFrame(dt);
    return true;
}

void GameplayState::PlayFrame(float dt) {
    GameContext& game = Game();
    // Every player of music but the one of the moment falls silent; with
    // none (-1) the play is over for now, and the beam's hum ends too.
    const auto playOnly = [&game](int slot) {
        for (int music : kGameplayMusic) {
            if (music != slot && game.sounds[music].IsPlaying() != 0) {
                game.sounds[music].Stop();
            }
        }
        if (slot < 0 && game.sounds[SoundBeam].IsPlaying() != 0) {
            game.sounds[SoundBeam].Play(0);  // held whole: it ends with its loop
        }
    };
    if (paused == 0) {
        playTime += dt;
        // Per frame, not per second: the bar drains faster the more it lost.
        energyBar -= (100.0f - static_cast<float>(world.player.hitPoints)) * 0.01f;
        world.Update(dt);
        camera.Update(dt);
        background = StageBackground();
        if (world.phase == kPhasePlay) {
            const StageData* stage = world.GetStage(world.stageNumber);
            const int32_t boss = stage != nullptr ? stage->Boss() : -1;
            const bool warned = warningTime > 0.0f;
            if (boss >= 0 && static_cast<int64_t>(world.scheduleTick) >
                                 static_cast<int64_t>(stage->entryTicks[boss]) - kWarningTicks) {
                warningTime += dt;
            }
            if (!warned && warningTime > 0.0f) {
                PlayEffect(&game, SoundWarning);
            }
            // The stage's own track, from the warning on the boss theme;
            // either falls back to the stage music when its file is missing.
            int slot = StageTrackSlot(world.stageNumber);
            if (warningTime > 0.0f && game.sounds[SoundBossTheme].IsLoaded()) {
                slot = SoundBossTheme;
            } else if (!game.sounds[slot].IsLoaded()) {
                slot = SoundStage;
            }
            playOnly(slot);
            if (game.sounds[slot].IsPlaying() == 0 && game.soundEnabled != 0) {
                game.sounds[slot].Play(1);
            }
            if (world.player.hitPoints < kLowEnergy && lastHitPoints >= kLowEnergy &&
                world.player.dying == 0) {
                PlayEffect(&game, SoundEnergy);
            }
        }
        lastHitPoints = world.player.hitPoints;
        if (world.phase == kPhaseIntro) {
            playTime = 0.0f;
            warningTime = 0.0f;
            playOnly(-1);
        }
        enemyList = world.Enemies();
        barColour = BarColourFor(world.player.hitPoints, barColour);
    }
    switch (world.phase) {
        case kPhaseStageClear:
            playOnly(-1);
            if (paused == 0) {
                PlayOnce(SoundStageClear);
            }
            break;
        case kPhaseGameOver:
            playOnly(-1);
            if (paused == 0) {
                PlayOnce(SoundGameOver);
            }
            if (world.phaseClock > kGameOverWait) {
                FinishGame();
            }
            break;
        case kPhaseAllClear:
            playOnly(-1);
            if (world.phaseClock > kEndingWait) {
                FinishGame();
            }
            break;
        default:
            break;
    }
    if (paused != 0) {
        StopAllSounds();
        quitMenuClock += dt;
    }
    backgroundOffset = Vec2(camera.x * -kScreenPixelsX, camera.y * -kScreenPixelsY);
    HandleInput(dt);
    // What the drawing of the playfield used to do to the bar: done here so
    // that a frame plays the same whether it is drawn or not (a replay run
    // fast or without a window); a frame that leaves the screen is not drawn.
    const bool playfield = world.phase == kPhasePlay || world.phase == kPhaseStageClear ||
                           world.phase == kPhaseGameOver;
    if (playfield && nextState.IsEmpty()) {
        SettleEnergyBar();
    }
}
