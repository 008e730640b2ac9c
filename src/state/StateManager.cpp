// The state registry (a sorted, growable array of owned entries searched by
// bisection) and the change of screen between frames.
#include "state/StateManager.h"

#include "platform/Platform.h"

// Owns the registered states in an array sorted by name and runs one of them at a time. AddState
// fills the registry, SetStartState picks the first state, and Update then sends Enter, carries
// out requested changes and passes the frame on; Render follows with the state Update left
// current. Search and InsertionPlace rely on the order AddState keeps. Update and Render return
// false while no state is current.
StateManager::StateManager() {
    seed = platform::GetTickCount();
    StateManager::Reset();
}

uint32_t StateManager::DrawGameSeed() {
    // A 32-bit finaliser (murmur3's) over the three, so that seeds drawn a
    // millisecond apart are far apart.
    uint32_t h = seed ^ (platform::GetTickCount() * 0x9E3779B9u) ^ (++seedsDrawn * 0x85EBCA6Bu);
    // Each step can be undone, so different inputs give different seeds. Two draws in the same
    // tick still differ, because the counter has moved on and its multiplier is odd.
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

StateManager::~StateManager() {
    DestroyAll();
    delete[] states;
}

bool StateManager::Reset() {
    activeTime = 0.0f;
    totalTime = 0.0f;
    current = nullptr;
    enterPending = 1;
    return true;
}

// States are deleted without Leave, and `current` is not touched, so Clear must call Reset
// afterwards. The array itself stays allocated for the caller to free.
void StateManager::DestroyAll() {
    for (int i = 0; i < count; ++i) {
        delete states[i]->state;
        delete states[i];
        states[i] = nullptr;
    }
    count = 0;
}

bool StateManager::Clear() {
    DestroyAll();
    delete[] states;
    states = nullptr;
    capacity = 0;
    Reset();
    return true;
}

int StateManager::Search(const String& name) const {
    if (count == 0) {
        return -1;
    }
    int lo = 0;
    int hi = count - 1;
    // Stops with one or two candidates left, which are compared after the loop. The gap of at
    // least 2 keeps mid - 1 and mid + 1 within lo and hi.
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (name == states[mid]->name) {
            return mid;
        }
        if (name < states[mid]->name) {
            hi = mid - 1;
        } else {
            lo = mid + 1;
        }
    }
    if (name == states[lo]->name) {
        return lo;
    }
    if (name == states[hi]->name) {
        return hi;
    }
    return -1;
}

int StateManager::InsertionPlace(const String& name) const {
    if (count == 0) {
        return 0;
    }
    int lo = 0;
    int hi = count - 1;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (name < states[mid]->name) {
            hi = mid - 1;
        } else {
            lo = mid + 1;
        }
    }
    if (name < states[lo]->name) {
        return lo;
    }
    if (name < states[hi]->name) {
        return hi;
    }
    return hi + 1;
}

bool StateManager::AddState(State* state) {
    if (state == nullptr) {
        return false;
    }
    // Offering a state that is already registered must not destroy it: the
    // registry would keep a dangling pointer.
    for (int i = 0; i < count; ++i) {
        // Pointers are compared, not names, since SetName may have renamed the state after it was
        // registered under its old name.
        if (states[i]->state == state) {
            return false;
        }
    }
    if (Search(state->name) >= 0) {
        delete state;
        return false;
    }
    if (count == capacity) {
        // The + 1 lets an empty registry grow: capacities run 0, 1, 3, 7.
        const int grown = capacity * 2 + 1;
        Entry** larger = new Entry*[grown];
        for (int i = 0; i < count; ++i) {
            larger[i] = states[i];
        }
        delete[] states;
        states = larger;
        capacity = grown;
    }
    const int place = InsertionPlace(state->name);
    // Shifting from the end down moves each pointer before its slot is overwritten.
    for (int i = count; i > place; --i) {
        states[i] = states[i - 1];
    }
    states[place] = new Entry{state->name, state};
    ++count;
    state->owner = this;
    return true;
}

State* StateManager::FindState(const String& name) const {
    const int index = Search(name);
    return index >= 0 ? states[index]->state : nullptr;
}

bool StateManager::SetStartState(const String& name) {
    State* start = FindState(name);
    if (start == nullptr) {
        return false;
    }
    current = start;
    enterPending = 1;
    return true;
}

bool StateManager::Update(float dt, int paused) {
    // Total time counts paused frames and frames without a current state too.
    totalTime += dt;
    if (paused == 0) {
        activeTime += dt;
    }
    if (current == nullptr) {
        return false;
    }
    if (enterPending == 1) {
        current->time = 0.0f;
        current->Enter();
        enterPending = 0;
    }
    // A state whose Enter asks for another state is left at once.
    while (!current->nextState.IsEmpty()) {
        const String requested = current->nextState;
        // The request is copied, then cleared before Leave; left in place, it would send the state
        // away again as soon as it was next entered.
        current->nextState.Clear();
        current->Leave();
        current->time = 0.0f;
        current = FindState(requested);
        if (current == nullptr) {
            return false;
        }
        current->time = 0.0f;
        current->Enter();
        // The new state's first update sees no elapsed time.
        dt = 0.0f;
    }
    if (paused == 0) {
        current->time += dt;
    }
    return current->Update(dt, paused);
}

bool StateManager::Render() {
    if (current == nullptr) {
        return false;
    }
    if (!current->nextState.IsEmpty()) {
        // True, because a pending change is no failure and false would end the program.
        return true;
    }
    return current->Render();
}
