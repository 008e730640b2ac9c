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
    continueTooLarge = false;
    StartGame(game.stage);
    if (recordGames && !continueTooLarge) {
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
    if (game.soundEnabled == 1) {
        effects.explosion = &game.sounds[SoundExplosion];
        effects.damage = &game.sounds[SoundDamage];
        effects.pickup = &game.sounds[SoundPickup];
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
    world.LoadStage(Game().sprites, EffectSounds(), RulesChosen());
    if (stage == 0) {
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
    DeleteFile(ContinueRulesPath());
    world.rules = rules;
    bool damaged = false;
    {
        // Read whole, so that the record that was loaded is the one the
        // game's replay starts from.
        FileInStream in(path);
        int32_t marker = ContinueNothing;
        if (in.IsOpen() && ReadInt32(in, &marker) && marker == ContinueSavedGame) {
            std::vector<uint8_t> record;
            uint8_t chunk[4096];
            int got = 0;
            while (record.size() <= kReplayMaxStartBytes &&
                   (got = in.Read(chunk, static_cast<int>(sizeof chunk))) > 0) {
                record.insert(record.end(), chunk, chunk + got);
            }
            if (record.size() <= kReplayMaxStartBytes) {
                MemoryInStream memory(record.data(), record.size());
                damaged = !LoadGame(memory);
                if (!damaged) {
                    continuedRecord = std::move(record);
                }
            } else {
                // Larger than a replay keeps: loaded from the file as it
                // stands, and this game goes unrecorded.
                WriteLog("Saved game too large for its replay:" + path);
                continueTooLarge = true;
                in.Close();
                FileInStream again(path);
                int32_t skipped = 0;
                damaged = !again.IsOpen() || !ReadInt32(again, &skipped) || !LoadGame(again);
            }
        }
    }
    DeleteFile(path);
    if (damaged) {
        // The world may hold part of the record: a new game from scratch.
        WriteLog("Saved game damaged or not for this stage file, new game:" + path);
        ResetScreen();
        playTime = 0.0f;
        world.LoadStage(Game().sprites, EffectSounds(), RulesChosen());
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
    if (world.phase != kPhaseGameOver && world.phase != kPhaseAllClear) {
        // A file that cannot be written is skipped (and said so); the old
        // one (if any) stays.
        FileOutStream out(ContinueFilePath());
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
    if (game.soundEnabled == 1 && game.sounds[slot].IsPlaying() == 0) {
        game.sounds[slot].Play(0);
    }
}

void GameplayState::StopAllSounds() const {
    for (SoundPlayer& sound : Game().sounds) {
        sound.Stop();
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
    DeleteFile(ContinueFilePath());
    DeleteFile(ContinueRulesPath());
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
    SoundPlayer& music = game.sounds[SoundStage];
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
            if (boss >= 0 && static_cast<int64_t>(world.scheduleTick) >
                                 static_cast<int64_t>(stage->entryTicks[boss]) - kWarningTicks) {
                warningTime += dt;
            }
            if (music.IsPlaying() == 0 && game.soundEnabled == 1) {
                music.Play(1);
            }
        }
        if (world.phase == kPhaseIntro) {
            playTime = 0.0f;
            warningTime = 0.0f;
            music.Stop();
        }
        enemyList = world.Enemies();
        barColour = BarColourFor(world.player.hitPoints, barColour);
    }
    switch (world.phase) {
        case kPhaseStageClear:
            music.Stop();
            if (paused == 0) {
                PlayOnce(SoundStageClear);
            }
            break;
        case kPhaseGameOver:
            music.Stop();
            if (paused == 0) {
                PlayOnce(SoundGameOver);
            }
            if (world.phaseClock > kGameOverWait) {
                FinishGame();
            }
            break;
        case kPhaseAllClear:
            music.Stop();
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
