// The recording test screen.
#include "support/RecordingState.h"

RecordingState::RecordingState(const char* stateName, Script onUpdate)
    : script(std::move(onUpdate)) {
    SetName(stateName);
}

RecordingState::~RecordingState() {
    if (destroyed != nullptr) {
        *destroyed = true;
    }
}

GameContext* RecordingState::Game() const { return static_cast<GameContext*>(owner); }

bool RecordingState::Enter() {
    ++enters;
    if (Game() != nullptr) {
        inputAtEnter = Game()->input;
    }
    if (onEnter) {
        onEnter(*this);
    }
    return true;
}

bool RecordingState::Leave() {
    ++leaves;
    return true;
}

bool RecordingState::Update(float dt, int) {
    updateDts.push_back(dt);
    if (Game() != nullptr) {
        inputAtUpdate = Game()->input;
    }
    return script ? script(*this, dt) : true;
}

bool RecordingState::Render() {
    ++renders;
    return renderResult;
}
