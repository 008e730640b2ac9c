// The registry of named screens and the machine that switches between them.
// A change requested during one frame takes effect at the start of the next
// Update: the old state gets Leave, the new one Enter and then an Update
// with no elapsed time. A name that is not registered leaves no state
// current, and from then on Update and Render fail, which ends the program.
//
// Single-threaded: everything is called from the game thread.
#pragma once

#include <cstdint>

#include "state/State.h"
#include "util/String.h"

class StateManager {
public:
    // Seeds the shared random numbers from the tick count.
    StateManager();
    // Destroys every registered state.
    virtual ~StateManager();
    StateManager(const StateManager&) = delete;
    StateManager& operator=(const StateManager&) = delete;

    // Times back to 0, no current state, Enter pending.
    virtual bool Reset();
    // Destroys every registered state and empties the registry, then Reset.
    virtual bool Clear();
    virtual bool Update(float dt, int paused);
    // Draws the current state; draws nothing while a change is pending.
    virtual bool Render();

    // Takes ownership of `state` and registers it under its name. False for
    // null; false for a name already registered, and then the offered state
    // is destroyed (unless it is the very state already registered).
    bool AddState(State* state);
    // The state registered under exactly this name, or null.
    State* FindState(const String& name) const;
    // Makes the named state current without sending Leave to the previous
    // one; it receives Enter at the next Update. False when not registered.
    bool SetStartState(const String& name);

    // The registry, in ascending name order.
    int Count() const { return count; }
    int Capacity() const { return capacity; }
    const String& NameAt(int index) const { return states[index]->name; }
    State* StateAt(int index) const { return states[index]->state; }

private:
    struct Entry {
        String name;
        State* state;
    };

    // Index of the entry named `name`, or -1.
    int Search(const String& name) const;
    // Where an entry for `name` (not registered) goes to keep the order.
    int InsertionPlace(const String& name) const;
    void DestroyAll();

    Entry** states = nullptr;
    int count = 0;
    int capacity = 0;

public:
    // Plain fields, in this order.
    State* current = nullptr;  // null: none (before start, or after a bad name)
    int enterPending = 1;      // 1 while the current state awaits Enter
    float activeTime = 0.0f;   // seconds of unpaused updates
    float totalTime = 0.0f;    // seconds of all updates
    uint32_t seed = 0;         // tick count at construction
    uint32_t seedsDrawn = 0;   // games seeded so far

    // A seed for a new game: the manager's seed stirred with the clock and
    // the number of seeds drawn, so that no two games of a run share one.
    // The random numbers are seeded by the game with it, nowhere else.
    uint32_t DrawGameSeed();
};
