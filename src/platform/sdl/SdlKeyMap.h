// How keyboards and game controllers reach the game: several physical
// inputs sharing one key or button (two controllers, the stick and the
// d-pad), and the analogue stick's dead zone. Plain logic with no SDL
// state, so it is tested on its own.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace platform::sdl {

// The key code a keyboard key sends to the game: its SDL key code, which
// the game's key codes number alike; 0 when it is not passed on. F11 is not
// passed on: it switches fullscreen.
uint32_t KeyForEvent(const SDL_Keysym& key);

// The button a controller button sends (SDL's number, which PadButton
// numbers alike); PadButtonCount when it is none the game knows.
uint32_t ButtonForEvent(uint8_t button);

// Who holds a key: a keyboard key, or one control of one controller.
uint64_t KeyboardSource(SDL_Scancode scancode);
uint64_t ControllerSource(SDL_JoystickID controller, uint32_t control);

// Several physical inputs may hold one code at once (the d-pad and the
// stick both press "dpup", and two controllers may hold one button). The
// game hears a down for every press, repeats included, but an up only when
// the last input holding that code lets go.
class KeyHolds {
public:
    // True: post the down for vk.
    bool Press(uint32_t vk, uint64_t source);
    // True: post the up for vk (no other source holds it now).
    bool Release(uint32_t vk, uint64_t source);
    // Forgets every hold without an up (the game forgets its own when the
    // window loses the focus).
    void Forget();
    // Lets go of every input of one controller and appends, once each, the
    // codes that are up now.
    void ReleaseController(SDL_JoystickID controller, std::vector<uint32_t>* nowUp);
    bool Held(uint32_t vk) const;

private:
    struct Hold {
        uint32_t vk;
        uint64_t source;
    };
    template <typename Match>
    void ReleaseWhere(Match match, std::vector<uint32_t>* nowUp);

    std::vector<Hold> holds_;
};

// One axis of an analogue stick read as two direction keys. The stick
// must pass kPressAt to press a direction and fall back within kReleaseAt
// to release it, so a stick resting near one threshold does not chatter.
class StickAxis {
public:
    static constexpr int kPressAt = 16000;    // of 32767
    static constexpr int kReleaseAt = 10000;  // of 32767

    // Takes a new axis reading; returns the direction now held: -1
    // (left or up), 0 or +1 (right or down).
    int Update(int value);
    int Direction() const { return direction_; }

private:
    int direction_ = 0;
};

}  // namespace platform::sdl
