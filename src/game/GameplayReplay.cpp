// The gameplay screen's replays: the one point per frame where the frame's
// dt and the input the gameplay reads are recorded (or, playing a replay,
// put back), the check records, writing the last game's replay, and the
// playback with its keys and its "REPLAY" mark.
#include <cstdint>
#include <string>
#include <utility>

#include "context/GameContext.h"
#include "context/ReplayFiles.h"
#include "context/ScreenNames.h"
#include "game/ContinueFile.h"
#include "game/GameplayState.h"
#include "util/HashStream.h"
#include "util/Log.h"
#include "util/Stream.h"
#include "util/System.h"

#ifndef ZARNOTH_VERSION
// Fallback for a build that does not define the version itself; either way the string goes into
// the header of each recording begun here.
#define ZARNOTH_VERSION "unknown"
#endif

namespace {

// Frames run for each frame shown while Right is held.
constexpr int kFastForward = 4;
// Seconds of play between two check records.
constexpr float kCheckEvery = 1.0f;

// Packs each key array into a mask with one bit per slot, so slots 0 and 3 held give 1 + 8 = 9.
// The shift needs kKeySlotCount to be at most 32. It only reads the flags; a pen position is
// copied only when its flag is set.
ReplayInput Capture(const InputState& input) {
    ReplayInput frame;
    for (int slot = 0; slot < kKeySlotCount; ++slot) {
        frame.held |= input.held[slot] != 0 ? 1u << slot : 0u;
        frame.released |= input.released[slot] != 0 ? 1u << slot : 0u;
    }
    if (input.stylusDown != 0) {
        frame.pen |= kReplayPenDown;
        frame.penDown = input.stylusDownPos;
    }
    if (input.stylusUp != 0) {
        frame.pen |= kReplayPenUp;
        frame.penUp = input.stylusUpPos;
    }
    if (input.stylusMoved != 0) {
        frame.pen |= kReplayPenMoved;
        frame.penMoved = input.stylusMovePos;
    }
    return frame;
}

// The inverse of Capture. Each key slot and pen flag is overwritten, zeros included, so no key of
// the viewer's leaks into a replayed frame. A pen position whose flag is clear keeps its old
// value.
void Apply(const ReplayInput& frame, InputState* input) {
    for (int slot = 0; slot < kKeySlotCount; ++slot) {
        input->held[slot] = ((frame.held >> slot) & 1u) != 0 ? 1 : 0;
        input->released[slot] = ((frame.released >> slot) & 1u) != 0 ? 1 : 0;
    }
    input->stylusDown = (frame.pen & kReplayPenDown) != 0 ? 1 : 0;
    input->stylusUp = (frame.pen & kReplayPenUp) != 0 ? 1 : 0;
    input->stylusMoved = (frame.pen & kReplayPenMoved) != 0 ? 1 : 0;
    if (input->stylusDown != 0) {
        input->stylusDownPos = frame.penDown;
    }
    if (input->stylusUp != 0) {
        input->stylusUpPos = frame.penUp;
    }
    if (input->stylusMoved != 0) {
        input->stylusMovePos = frame.penMoved;
    }
}

bool Take(int& flag) {
    const bool set = flag != 0;
    flag = 0;
    return set;
}

}  // namespace

// Fingerprint of the game state, taken both when recording and when playing back. The order and
// set of fields are part of the result: adding, dropping or moving one makes the check records of
// existing replays mismatch and end as Desync.
uint64_t GameplayState::StateHash() const {
    HashStream hash;
    WriteFloat(hash, barColour);
    WriteFloat(hash, energyBar);
    WriteFloat(hash, playTime);
    WriteFloat(hash, warningTime);
    WriteInt32(hash, paused);
    WriteInt32(hash, stylusSteering);
    WriteInt32(hash, stylusPoint.x);
    WriteInt32(hash, stylusPoint.y);
    WriteFloat(hash, camera.x);
    WriteFloat(hash, camera.y);
    world.SaveLiveState(hash);
    // The generator's state is included so that one random draw too many or too few shows up at
    // the next check, even before it changes anything else.
    const uint32_t random = RandomState();
    for (int i = 0; i < 4; ++i) {
        // Low byte first whatever the machine's byte order: 0x11223344 is added as 44, 33, 22, 11.
        hash.Add(static_cast<uint8_t>((random >> (8 * i)) & 0xFF));
    }
    return hash.Value();
}

// ---------------------------------------------------------------------------
// Recording

void GameplayState::StartRecording(uint32_t seed, int32_t stage,
                                   const std::vector<uint8_t>& start) {
    ReplayHeader header;
    header.gameVersion = ZARNOTH_VERSION;
    header.stage = stage;
    header.seed = seed;
    header.playSettings = world.rules == ScoreRules::Arcade ? kReplayArcadeScoring : 0u;
    header.start = start;
    recorder.Begin(header);
    // The state the game starts from, before its first frame.
    recorder.Check(StateHash());
    checkClock = 0.0f;
}

void GameplayState::RestartRecording() {
    ReplayHeader header;
    header.gameVersion = ZARNOTH_VERSION;
    header.stage = Game().stage;
    recorder.Begin(header);
    checkClock = 0.0f;
}

// Must run before the gameplay handles the frame's input, because that clears the released and pen
// flags Capture needs. It does nothing before a recording begins or after it has ended.
void GameplayState::RecordFrame(float dt) {
    if (!recorder.Begun() || recorder.Ended()) {
        return;
    }
    // The check goes in ahead of the frame, so it describes the state that frame starts from, and
    // playback compares at the same point. Subtracting keeps the remainder: a clock at 1.02
    // carries 0.02 into the next second.
    if (checkClock >= kCheckEvery) {
        checkClock -= kCheckEvery;
        recorder.Check(StateHash());
    }
    recorder.Frame(dt, Capture(Game().input));
    checkClock += dt;
}

void GameplayState::StoreRecording() {
    if (!recorder.Begun() || recorder.Ended()) {
        return;
    }
    // Ending the recording first makes a second call return at the guard above, and stops
    // RecordFrame from adding to it.
    recorder.End(world.score);
    const std::vector<uint8_t>& bytes = recorder.Bytes();
    const String path = LastReplayPath();
    FileOutStream out(path);
    const int size = static_cast<int>(bytes.size());
    const bool written = out.IsOpen() && out.Write(bytes.data(), size) == size;
    // Close stands first in the condition so that it runs even when opening or writing failed; a
    // failure in any of the three is logged.
    if (!out.Close() || !written) {
        WriteLog("Could not save the game's replay: " + path);
    }
}

// ---------------------------------------------------------------------------
// Playback

void GameplayState::PlayReplay(std::vector<uint8_t> bytes, ReplayMode mode) {
    replayBytes = std::move(bytes);
    // Record is not a playback mode, so a request for it becomes Watch.
    replayMode = mode == ReplayMode::Record ? ReplayMode::Watch : mode;
    replayResult = ReplayResult();
}

void GameplayState::StartPlayback() {
    replayResult = ReplayResult();
    replayPaused = false;
    if (!replayReader.Open(replayBytes.data(), replayBytes.size(), &replayHeader)) {
        EndPlayback(ReplayOutcome::Damaged, 0, replayReader.Error());
        return;
    }
    // Seeding comes before StartGame so that any random draws made while setting up repeat the
    // recorded ones; the opening check record compares the state before the first frame.
    SeedRandom(replayHeader.seed);
    StartGame(replayHeader.stage);
    // Stage 0 in the header stands for a continued game, which needs a record to start from. The
    // outcome is tested first so that an ending already reported is not overwritten.
    if (replayResult.outcome == ReplayOutcome::Playing && replayHeader.stage == 0 &&
        continuedRecord.empty()) {
        EndPlayback(ReplayOutcome::Damaged, 0,
                    "the continued game's record does not fit this game's stages");
    }
}

// The screen's own dt is ignored, since each replayed frame runs with its recorded one. Speed
// comes from the number of frames run per call: 0 when paused, 4 with Right held in Watch mode,
// otherwise 1. Pausing wins over Right.
bool GameplayState::UpdatePlayback(float) {
    InputState& input = Game().input;
    if (replayResult.outcome != ReplayOutcome::Playing) {
        return true;  // leaving
    }
    int steps = 1;
    if (replayMode == ReplayMode::Demo && input.AnyPress()) {
        EndPlayback(ReplayOutcome::Left, replayReader.FramesSoFar(), "");
        return true;
    }
    if (replayMode == ReplayMode::Watch) {
        if (Take(input.released[KeyA])) {
            EndPlayback(ReplayOutcome::Left, replayReader.FramesSoFar(), "");
            return true;
        }
        if (Take(input.released[KeyStart])) {
            replayPaused = !replayPaused;
        }
        steps = replayPaused ? 0 : input.held[KeyRight] != 0 ? kFastForward : 1;
    }
    // The replay's input stands in the context for its frames only: the
    // player's own keys come back after them.
    const InputState live = input;
    // The outcome is tested before each step, so a replay that ends on the second of four
    // fast-forward frames does not run the other two.
    for (int i = 0; i < steps && replayResult.outcome == ReplayOutcome::Playing; ++i) {
        PlaybackFrame();
    }
    input = live;
    return true;
}

// Handles the records between frames until one of them is a frame. True means its input and dt are
// ready in the reader; false means EndPlayback has already been called and the caller must not
// play on.
bool GameplayState::AdvanceToFrame() {
    for (;;) {
        switch (replayReader.Next()) {
            case ReplayReader::Event::Frame:
                return true;
            case ReplayReader::Event::Check:
                if (replayReader.CheckHash() != StateHash()) {
                    EndPlayback(ReplayOutcome::Desync, replayReader.CheckFrame(), "");
                    return false;
                }
                break;
            case ReplayReader::Event::Focus: {
                InputState held;
                // Only the held mask matters for a focus loss, so the rest is zero, and a local
                // state keeps the context's input untouched. ApplyFocusLoss is called directly
                // because FocusLost would merely pause the replay.
                Apply(ReplayInput{replayReader.FocusHeld(), 0, 0, {}, {}, {}}, &held);
                ApplyFocusLoss(held);
                break;
            }
            case ReplayReader::Event::End:
                EndPlayback(ReplayOutcome::Finished, replayReader.FramesSoFar(), "");
                return false;
            case ReplayReader::Event::Damaged:
                EndPlayback(ReplayOutcome::Damaged, replayReader.FramesSoFar(),
                            replayReader.Error());
                return false;
        }
    }
}

void GameplayState::PlaybackFrame() {
    if (!AdvanceToFrame()) {
        return;
    }
    Apply(replayReader.Input(), &Game().input);
    PlayFrame(replayReader.Dt());
    // The game wants to leave the screen, so the next event should be the end, which
    // AdvanceToFrame reports as Finished. If another frame turns up instead, the count includes
    // that unplayed frame, hence the minus one: leaving after frame 500 with a 501st read reports
    // 500.
    if (!nextState.IsEmpty() && AdvanceToFrame()) {
        // The recorded game left the screen after this frame, so its
        // replay must end here; it goes on.
        EndPlayback(ReplayOutcome::Desync, replayReader.FramesSoFar() - 1, "");
    }
}

// The score comes from the replayed world, not from the recording. Left produces no text, so it is
// neither logged nor shown; the other endings are logged, and Watch mode also shows them as a
// notice.
void GameplayState::EndPlayback(ReplayOutcome outcome, uint32_t frame, const std::string& error) {
    replayResult.outcome = outcome;
    replayResult.frame = frame;
    replayResult.score = world.score;
    replayResult.error = error;
    String text;
    switch (outcome) {
        case ReplayOutcome::Finished:
            text = "Replay ended: score " + String(world.score, 10);
            break;
        case ReplayOutcome::Desync:
            text = "Replay out of step at frame " + String(static_cast<unsigned>(frame), 10);
            break;
        case ReplayOutcome::Damaged:
            text = String("Replay damaged: ") + error.c_str();
            break;
        default:
            break;
    }
    if (!text.IsEmpty()) {
        WriteLog(text);
        if (replayMode == ReplayMode::Watch) {
            Game().ShowNotice(text);
        }
    }
    // Drops any destination the replayed game chose, so that playback leads to the main menu.
    nextState = "";
    SetNextState(kScreenMainMenu);
}

// Render calls this last, so the mark lies over the finished picture in every phase; a demo plays
// without it.
void GameplayState::RenderReplayMark() {
    if (replayMode != ReplayMode::Watch) {
        return;
    }
    GameContext& game = Game();
    game.font.DrawText(game.display.backBuffer.GetGC(), 4, 24,
                       replayPaused ? "REPLAY  PAUSED" : "REPLAY");
}
