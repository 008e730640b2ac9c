// AppContext: input clearing on a change of screen, reading text, and the
// frame's clear, draw and present.
#include "context/AppContext.h"

#include "platform/Platform.h"
#include "state/State.h"

bool AppContext::ChangePending() const {
    const State* state = current;
    return state != nullptr && !state->nextState.IsEmpty();
}

void AppContext::ReadText(bool on) {
    input.textInput = on ? 1 : 0;
    input.textLength = 0;
    platform::SetTextInput(on);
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
