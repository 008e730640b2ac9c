// A test screen that records what the state manager does to it (enters,
// leaves, updates with their dt, renders) and what input it saw, and runs
// an optional script on each update. Register it through the harness's
// Boot hook; the context then owns it, so keep only a plain pointer, valid
// until the program is finished.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/GameContext.h"
#include "app/InputState.h"
#include "state/State.h"

class RecordingState : public State {
public:
    // Runs after the update is recorded; its result is the update's result.
    using Script = std::function<bool(RecordingState& self, float dt)>;

    explicit RecordingState(const char* stateName, Script onUpdate = {});
    ~RecordingState() override;

    bool Enter() override;
    bool Leave() override;
    bool Update(float dt, int paused) override;
    bool Render() override;

    // The owning game context (null before registration).
    GameContext* Game() const;

    int enters = 0;
    int leaves = 0;
    int renders = 0;
    std::vector<float> updateDts;
    // The input as it was when Enter ran, and at the last update.
    InputState inputAtEnter;
    InputState inputAtUpdate;
    // Set by the test: what Render returns.
    bool renderResult = true;
    // Set when the object is destroyed (points at a test's flag).
    bool* destroyed = nullptr;
    // Called at each Enter, if set (e.g. to note whether the window shows).
    std::function<void(RecordingState& self)> onEnter;

private:
    Script script;
};
