// A test screen that records what the state manager does to it (enters,
// leaves, updates with their dt, renders) and what input it saw, and runs
// an optional script on each update. The context owns the screen once it is
// registered and destroys it at shut-down, so everything it records goes
// into a StateRecord that the test owns and that outlives the screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "context/GameScreen.h"
#include "context/InputState.h"

struct StateRecord {
    int enters = 0;
    int leaves = 0;
    int renders = 0;
    std::vector<float> updateDts;
    // The input as it was when Enter ran, and at the last update.
    InputState inputAtEnter;
    InputState inputAtUpdate;
    // Whether the window was shown when Enter last ran.
    bool shownAtEnter = false;
    bool destroyed = false;
    // Set by the test: what Render returns.
    bool renderResult = true;
};

class RecordingState : public GameScreen {
public:
    // Runs after the update is recorded; its result is the update's result.
    using Script = std::function<bool(RecordingState& self, float dt)>;

    // record: not owned, must outlive the screen.
    RecordingState(const char* stateName, StateRecord* record, Script onUpdate = {});
    ~RecordingState() override;

    bool Enter() override;
    bool Leave() override;
    bool Update(float dt, int paused) override;
    bool Render() override;

    // Called by Render (when set) to draw into the context's display.
    std::function<void(GameContext& context)> draw;

private:
    StateRecord* record;
    Script script;
};
