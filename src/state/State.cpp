// The base behaviour of every screen: nothing to do, and success.
#include "state/State.h"

bool State::Reset() {
    nextState.Clear();
    owner = nullptr;
    return true;
}

bool State::Spare() {
    return true;
}

bool State::Enter() {
    return true;
}

bool State::Leave() {
    return true;
}

bool State::Update(float, int) {
    return true;
}

bool State::Render() {
    return true;
}
