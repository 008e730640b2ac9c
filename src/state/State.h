// A screen of the game as a named state. The state manager that holds it
// sends Enter and Leave around the frames it is current, and it asks for a
// change of screen by naming the next state with SetNextState.
#pragma once

#include "util/String.h"

class StateManager;

class State {
public:
    State() = default;
    virtual ~State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // Empties the pending request and forgets the owner. Nothing calls it
    // during a run.
    virtual bool Reset();
    // Spare operation kept for every screen; no screen overrides it and
    // nothing calls it.
    virtual bool Spare();
    // Called when the state becomes current; results are ignored.
    virtual bool Enter();
    virtual bool Leave();
    // One frame: dt in seconds since the previous frame (0 on the first
    // frame after Enter). A false result ends the program.
    virtual bool Update(float dt, int paused);
    // Draws the state; a false result ends the program.
    virtual bool Render();

    void SetName(const String& newName) { name = newName; }
    // Requests a change of screen at the start of the next update. An
    // unregistered name ends the program.
    void SetNextState(const String& requested) { nextState = requested; }

    const String& Name() const { return name; }
    const String& NextState() const { return nextState; }

    // Plain fields, in this order.
    String name;
    String nextState;               // empty: no change requested
    float time = 0.0f;              // seconds since the last Enter
    StateManager* owner = nullptr;  // the manager holding the state; not owned
};
