// Menu: the widget behind every menu of the front end. Its look lives in
// eight sprite animations (item i is layer i of the item animations); it
// opens, lets the player move the selection with the direction keys or tap
// items with the stylus, confirms a choice and closes. A cursor animation
// glides after the selected item.
#pragma once

#include <cstdint>

#include "util/Geometry.h"

class Gf2D;
class SpriteAnimation;
class SoundPlayer;

// Menu states; the owner reads `state` to learn that the menu has closed.
enum MenuState : int {
    MenuClosed = 0,
    MenuOpening = 1,
    MenuClosing = 2,
    MenuOpen = 3,
};

// Alignment bits: which point of the selected item's bounds the cursor aims
// at. Within each axis the first bit set wins; an axis without a bit keeps
// its last target.
enum MenuAlign : int {
    AlignLeft = 1,
    AlignCentreX = 2,
    AlignRight = 4,
    AlignTop = 8,
    AlignCentreY = 16,
    AlignBottom = 32,
};

// The frame's input events as the owning screen collected them.
struct MenuInput {
    int confirm = 0;
    int up = 0;
    int down = 0;
    int left = 0;
    int right = 0;
    int tap = 0;
    Vec2 tapPoint;  // screen pixels
};

// The animations of one menu. None is owned; each may be null.
struct MenuLook {
    SpriteAnimation* background = nullptr;
    SpriteAnimation* cursor = nullptr;
    SpriteAnimation* openingNormal = nullptr;
    SpriteAnimation* openingSelected = nullptr;
    SpriteAnimation* openNormal = nullptr;
    SpriteAnimation* openSelected = nullptr;
    SpriteAnimation* closingNormal = nullptr;
    SpriteAnimation* closingSelected = nullptr;
    // Played when the selection moves and when a choice is confirmed; not
    // owned, null for silence.
    SoundPlayer* moveSound = nullptr;
    SoundPlayer* confirmSound = nullptr;
};

class Menu {
public:
    // Smoothing rate of the cursor, per second.
    static constexpr float kCursorRate = 10.0f;

    Menu() = default;

    // Stores the choice, the animations and the options and clears
    // confirmed. The state is not changed.
    void Setup(int newSelection, const MenuLook& newLook, const Vec2& newStartPoint,
               int newCloseOnConfirm, int newAlignment);
    // Starts the opening animation with the cursor at the start point.
    // False (and nothing changes) when the menu is not closed.
    bool Open();
    // One frame: elapsed seconds and the frame's events. False only when
    // the menu is open and has no open normal animation.
    bool Update(float elapsed, const MenuInput& input);
    // Draws background, items and cursor while visible. False for a null
    // display.
    bool Draw(Gf2D* display) const;
    // Moves an open menu to its closing animation (the owner's way to close
    // a menu without close on confirm). False when the menu is not open.
    bool StartClosing();

    // The number of items: the layer count of the current phase's normal
    // animation (0 when it is absent or the menu is closed).
    int ItemCount() const;

    // Plain fields, read by the owner.
    int selection = 0;
    int state = MenuClosed;
    int alignment = AlignLeft | AlignTop;
    MenuLook look;
    Vec2 startPoint = Vec2(30.0f, 940.0f);
    Vec2 cursorPosition;
    Vec2 cursorWaypoint;
    Vec2 cursorTarget;
    float totalTime = 0.0f;     // since Open; background and cursor clock
    float selectedTime = 0.0f;  // since the selection last changed
    float stateTime = 0.0f;     // since the current state began
    int visible = 0;            // drawing happens only while set
    int closeOnConfirm = 1;
    int confirmed = 0;  // set for exactly the update in which an item was chosen

private:
    void AimCursor();
    void MoveCursor(float elapsed);
    void UpdateOpen(const MenuInput& input);
    // The selection after one direction step; unchanged without a
    // candidate in that direction.
    int Navigate(const MenuInput& input) const;
    void Confirm();
    const SpriteAnimation* NormalAnimation() const;
    const SpriteAnimation* SelectedAnimation() const;
};
