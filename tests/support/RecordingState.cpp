// The recording test screen.
#include "support/RecordingState.h"

#include "platform/headless/Headless.h"

// Each override writes what it saw into the test's record through an unchecked pointer. The
// destructor writes there too, so the record is needed until the screen is gone.
RecordingState::RecordingState(const char* stateName, StateRecord* stateRecord, Script onUpdate)
    : record(stateRecord), script(std::move(onUpdate)) {
    SetName(stateName);
}

RecordingState::~RecordingState() {
    record->destroyed = true;
}

bool RecordingState::Enter() {
    ++record->enters;
    record->shownAtEnter = platform::headless::WindowShown();
    record->inputAtEnter = Game().input;
    return true;
}

bool RecordingState::Leave() {
    ++record->leaves;
    return true;
}

bool RecordingState::Update(float dt, int) {
    record->updateDts.push_back(dt);
    record->inputAtUpdate = Game().input;
    // The script runs last, so it already finds this update's dt and input in the record. Without
    // a script the update succeeds.
    return script ? script(*this, dt) : true;
}

bool RecordingState::Render() {
    ++record->renders;
    if (draw) {
        draw(Game());
    }
    return record->renderResult;
}
