// AppContext: input clearing on a change of screen, and the frame's clear,
// draw and present.
#include "context/AppContext.h"

#include "state/State.h"

bool AppContext::ChangePending() const {
    const State* state = current;
    return state != nullptr && !state->nextState.IsEmpty();
}

bool AppContext::Update(float dt, int paused) {
    if (ChangePending()) {
        input.ClearFlags();
    }
    return StateManager::Update(dt, paused);
}

bool AppContext::Render() {
    if (current == nullptr || ChangePending()) {
        return true;
    }
    if (!display.Clear() || !StateManager::Render()) {
        return false;
    }
    display.Present();
    return true;
}
