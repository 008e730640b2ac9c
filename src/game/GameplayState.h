// GameplayState (kScreenGameplay): the screen where a game is played. It owns
// the World, runs it once per frame, reacts to its phase (intro, play, stage
// clear, game over, all clear) with music, jingles and the hand-over of the
// score, draws the playfield with its heads-up display, and keeps a game
// that is left in the middle in "Data\Continue.dat" so it can be continued.
//
// The keys and the stylus during play are GameplayInput.cpp, the drawing
// GameplayRender.cpp and Hud.cpp, the continue file ContinueFile.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "context/GameScreen.h"
#include "game/Camera.h"
#include "game/ReplayFormat.h"
#include "game/World.h"
#include "util/Geometry.h"

class InStream;
class OutStream;
class SpriteAnimation;
class SpriteObj;
struct InputState;

// The quit menu's items, by the layer of banner animation 6 that draws
// each (its stylus targets too); Resume is the upper one.
constexpr int kQuitItemQuit = 0;
constexpr int kQuitItemResume = 1;

// Sprite collection entries the screen draws besides the world's own.
constexpr int32_t kHudSprite = 26;     // energy bar, frame, bomb icon
constexpr int32_t kBannerSprite = 28;  // banners, warning, quit menu, ending
constexpr int32_t kEffectSprite = 29;  // bomb flash, muzzle flare

// The energy bar's segments at full hit points.
constexpr float kFullEnergyBar = 30.0f;

// Whose game the screen plays: the player's own (recorded into the user
// folder's "replays", unless recording is off), or a replay: watched in the
// window (Start pauses, Right held runs four frames a frame, the quit menu
// key leaves) or verified without one (the caller runs the frames).
// The attract demo plays like a watched replay, without its keys: any key,
// button or tap leaves it.
enum class ReplayMode { Record, Watch, Verify, Demo };

// How a replay's playback ended.
enum class ReplayOutcome {
    Playing,   // not ended (or no replay played)
    Finished,  // every frame played and every check record matched
    Desync,    // the game left the recording at `frame`
    Damaged,   // the file is damaged (`error` says how)
    Left,      // the player left it
};

struct ReplayResult {
    ReplayOutcome outcome = ReplayOutcome::Playing;
    uint32_t frame = 0;  // frames played; for a desync the check's frame
    int32_t score = 0;   // the game's score when it ended
    std::string error;
};

class GameplayState : public GameScreen {
public:
    GameplayState();
    ~GameplayState() override;

    // Starts a game: with the context's stage k a new one at stage k (1 when
    // k is past the stage count), with stage 0 the one saved in the continue
    // file (deleted after reading). A continue file that is damaged or does
    // not fit the stage data starts a new game at stage 1 instead.
    bool Enter() override;
    // Saves a game still in progress (not after game over or the ending) to
    // the continue file and stops every sound.
    bool Leave() override;
    bool Update(float dt, int managerPaused) override;
    bool Render() override;
    // During play the game pauses under its quit menu (the music with it).
    void FocusLost() override;

    // Everything of a saved game after the continue file's marker. LoadGame
    // takes nothing of a record that is damaged or does not fit the loaded
    // stages and returns false; when it fails after the world snapshot was
    // taken, the world holds a game that must be started afresh.
    virtual bool SaveGame(OutStream& out) const;
    virtual bool LoadGame(InStream& in);

    // The frame's keys and stylus (GameplayInput.cpp); the last step of
    // Update, open for tests that drive the input alone.
    void HandleInput(float dt);

    // Replays (GameplayReplay.cpp). The next Enter plays the replay (its
    // bytes, checked by CheckReplay) instead of a game of the player's;
    // while it plays nothing is saved, scored or recorded, and when it ends
    // (or leaves its recording) the screen goes to the main menu. Leave
    // goes back to recording the player's games.
    void PlayReplay(std::vector<uint8_t> bytes, ReplayMode mode);
    bool Replaying() const { return replayMode != ReplayMode::Record; }
    const ReplayResult& PlaybackResult() const { return replayResult; }
    // Frames of the replay played so far.
    uint32_t PlaybackFrames() const { return replayReader.FramesSoFar(); }
    // The game being recorded (or the last one recorded), as its file holds it.
    const ReplayWriter& Recording() const { return recorder; }
    // The hash the check records hold: the screen's values, the world's
    // live state (World::SaveLiveState) and the random numbers' state.
    uint64_t StateHash() const;
    // Off: the player's games are not recorded (benchmarks, some tests).
    bool recordGames = true;
    // The frame's one recorded point: its dt and the input it reads go into
    // the recording (nothing while none is running). Update runs it first;
    // open for the benchmark of its cost.
    void RecordFrame(float dt);
    // Begins the game's recording afresh from the state as it stands (the
    // benchmark's long runs).
    void RestartRecording();

    // Fields, in this order.
    World world;
    Camera camera;
    Vec2 backgroundOffset;                        // pixels
    EnemyShip* enemyList = nullptr;               // the world's enemies; refreshed every frame
    const SpriteAnimation* background = nullptr;  // in the sprites, not owned; may be null
    int32_t stylusSteering = 0;                   // 1 while the pen steers the ship
    Point stylusPoint;                            // the pen, in screen pixels
    int32_t reserved1 = 0;
    int32_t paused = 0;  // 1 while the quit menu is shown
    int32_t reserved2 = 0;
    int32_t reserved3 = 0;
    float playTime = 0.0f;             // seconds of play in this stage; the background's clock
    float barColour = 0.0f;            // the energy bar's colour frame, as an animation clock
    float energyBar = kFullEnergyBar;  // segments shown, 0 to 30
    float warningTime = 0.0f;          // seconds since the boss came near
    int32_t lastHitPoints = 100;       // the ship's hit points a frame ago

    // Not saved with the game: the quit menu's chosen item (a kQuitItem),
    // Resume whenever the menu opens, and its animations' clock.
    int quitChoice = kQuitItemResume;
    float quitMenuClock = 0.0f;

private:
    // The context's effect sounds for the world while sound is on; none
    // while it is off.
    WorldSounds EffectSounds() const;
    // The rules the settings choose for a game started now; a continued
    // game keeps those it was started with (ContinueRules.h).
    ScoreRules RulesChosen() const;
    // A new game at the stage, or with 0 the saved one; the fields of the
    // screen set for it.
    void StartGame(int32_t stage);
    void ResetScreen();
    // Takes the continue file's game, if it holds one, and deletes the file.
    // A damaged record leaves a new game. Playing a replay, takes the
    // record the replay holds instead (the world stays a new game when it
    // does not fit) and touches no file.
    void ResumeSavedGame();
    // The "BG" animation the current stage names; null without one.
    const SpriteAnimation* StageBackground() const;
    // The score goes to the high-score screen; no game is left to continue.
    void FinishGame();
    void PlayOnce(int slot) const;
    void StopAllSounds() const;
    // The frame as the world and the screen run it, after the journal.
    void PlayFrame(float dt);
    // The ship lets go of what the held keys held, the pen stops steering,
    // and play pauses under the quit menu.
    void ApplyFocusLoss(const InputState& input);

    // GameplayReplay.cpp.
    void StartRecording(uint32_t seed, int32_t stage, const std::vector<uint8_t>& start);
    // Closes the recording and writes it as the user folder's last replay.
    void StoreRecording();
    void StartPlayback();
    bool UpdatePlayback(float dt);
    void PlaybackFrame();
    // Reads the replay up to its next frame, checking the check records
    // and applying the focus losses on the way; false (the playback ended)
    // at its end, a desync or damage.
    bool AdvanceToFrame();
    void EndPlayback(ReplayOutcome outcome, uint32_t frame, const std::string& error);
    void RenderReplayMark();

    // GameplayInput.cpp.
    void OpenQuitMenu();
    void HandleQuitMenuKeys(InputState& input);
    void HandleStylus(InputState& input, float dt);
    void SteerByStylus(float dt);
    void SteerLeft(float dt);
    void SteerRight(float dt);
    void DropBomb();

    // GameplayRender.cpp.
    void RenderPlayfield();
    void RenderQuitMenu();
    void RenderEnding();
    void DrawObject(const GameObject& object);
    void DrawAnimation(int32_t entry, int32_t animation, const Vec2& origin, float clock);

    // Hud.cpp.
    // The energy bar jumps to what the hit points show when it is below
    // it; runs at the end of every frame that draws the playfield.
    void SettleEnergyBar();
    void RenderHud();

    // GameplayFeedback.cpp: what the settings let the screen show of the
    // play besides the original picture.
    // The playfield's offset of this frame: the shake, or none.
    Vec2 ShakeOffset() const;
    // The offset RenderPlayfield draws this frame's objects with.
    Vec2 playfieldShake;
    void RenderHitBox();
    void RenderPopups();
    void RenderTally();
    void RenderHudDetails();
    // The value in decimal, at least minDigits long with leading zeros, one
    // "NUMERIC" animation per digit, 14 pixels apart.
    void DrawNumber(int32_t value, int minDigits, int x, int y);

    // Looked up by name once per game: the "NUMERIC" and "BG" entries; may
    // be null.
    const SpriteObj* numeric = nullptr;
    const SpriteObj* backgrounds = nullptr;

    // Replays: the recording of the player's game, or the replay played.
    ReplayMode replayMode = ReplayMode::Record;
    ReplayWriter recorder;
    float checkClock = 0.0f;  // seconds since the last check record
    std::vector<uint8_t> replayBytes;
    ReplayReader replayReader;
    ReplayHeader replayHeader;
    ReplayResult replayResult;
    bool replayPaused = false;
    // The continued game's record as it was read, for the replay's start.
    std::vector<uint8_t> continuedRecord;
};
