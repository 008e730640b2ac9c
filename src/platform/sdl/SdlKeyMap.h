// How keyboards and game controllers become the game's virtual keys: the
// fixed key map, several physical inputs sharing one virtual key, and the
// analogue stick's dead zone. Plain logic with no SDL state, so it is
// tested on its own.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace platform::sdl {

// The virtual key a keyboard key (by its position on a US layout) sends to
// the game; 0 when the key is not passed on. F11 is not passed on: it
// switches fullscreen.
uint32_t VirtualKeyForScancode(SDL_Scancode scancode);

// The virtual key a controller button sends; 0 when it has none.
uint32_t VirtualKeyForButton(SDL_GameControllerButton button);

// Who holds a key: a keyboard key, or one control of one controller.
uint64_t KeyboardSource(SDL_Scancode scancode);
uint64_t ControllerSource(SDL_JoystickID controller, uint32_t control);

// Several physical inputs may hold one virtual key at once (the Up arrow,
// W, the d-pad and the stick all mean up). The game hears a key-down for
// every press, repeats included, but a key-up only when the last input
// holding that key lets go, so releasing W while the Up arrow is still
// down does not stop the ship.
class KeyHolds {
public:
    // True: post MsgKeyDown for vk.
    bool Press(uint32_t vk, uint64_t source);
    // True: post MsgKeyUp for vk (no other source holds it now).
    bool Release(uint32_t vk, uint64_t source);
    // Lets go of everything (or of every input of one controller) and
    // appends, once each, the keys that are up now.
    void ReleaseAll(std::vector<uint32_t>* nowUp);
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
