// Menu: opening, open and closing phases, the cursor's two-stage smoothing,
// keyboard navigation by nearest item in a direction, confirm and the
// stylus's select-then-confirm, and the drawing order.
#include "screens/Menu.h"

#include <algorithm>

#include "gfx/Gf2D.h"
#include "sound/SoundPlayer.h"
#include "sprite/SpriteAnimation.h"
#include "sprite/SpriteLayer.h"

namespace {

// Runs a menu through its closed, opening, open and closing phases, with stateTime as the clock of
// the current phase. Setup stores the choice and look, Open starts the run, and each Update of a
// menu that is not closed advances the clocks, moves the cursor, then ends a timed phase or hands
// the input to UpdateOpen. Keys and taps are therefore ignored while the menu opens or closes.
// UpdateOpen changes the selection and calls Confirm, whose result the owner reads from confirmed
// and selection. Draw picks its animations by the same state and selection.
float DurationOf(const SpriteAnimation* animation) {
    return animation != nullptr ? animation->Duration() : 0.0f;
}

// point += (aim - point) * elapsed * rate; when x crossed the aim the point
// snaps to it. Only x is tested, so a move purely in y can overshoot.
void Approach(Vec2* point, const Vec2& aim, float elapsed) {
    const float oldX = point->x;
    *point += (aim - *point) * (elapsed * Menu::kCursorRate);
    // The product is negative only when the old and new x lie on opposite sides of the aim. With
    // elapsed 0.15 the factor is 1.5, so x goes from 0 past an aim of 100 to 150; 50 * -100 is
    // negative and the point snaps back.
    if ((point->x - aim.x) * (oldX - aim.x) < 0.0f) {
        *point = aim;
    }
}

// Starting best measure; a candidate must be below it.
constexpr float kNoCandidate = 1.0e9f;

}  // namespace

void Menu::Setup(int newSelection, const MenuLook& newLook, const Vec2& newStartPoint,
                 int newCloseOnConfirm, int newAlignment) {
    selection = newSelection;
    look = newLook;
    startPoint = newStartPoint;
    closeOnConfirm = newCloseOnConfirm;
    alignment = newAlignment;
    // The start point reaches the cursor only in Open, so Setup has to be called before it.
    confirmed = 0;
}

bool Menu::Open() {
    if (state != MenuClosed) {
        return false;
    }
    totalTime = 0.0f;
    selectedTime = 0.0f;
    stateTime = 0.0f;
    state = MenuOpening;
    // All three points start together, so the cursor does not glide in from where an earlier run
    // left it.
    cursorPosition = startPoint;
    cursorWaypoint = startPoint;
    cursorTarget = startPoint;
    return true;
}

bool Menu::StartClosing() {
    if (state != MenuOpen) {
        return false;
    }
    state = MenuClosing;
    stateTime = 0.0f;
    return true;
}

const SpriteAnimation* Menu::NormalAnimation() const {
    switch (state) {
        case MenuOpening:
            return look.openingNormal;
        case MenuOpen:
            return look.openNormal;
        case MenuClosing:
            return look.closingNormal;
        default:
            return nullptr;
    }
}

const SpriteAnimation* Menu::SelectedAnimation() const {
    switch (state) {
        case MenuOpening:
            return look.openingSelected;
        case MenuOpen:
            return look.openSelected;
        case MenuClosing:
            return look.closingSelected;
        default:
            return nullptr;
    }
}

int Menu::ItemCount() const {
    const SpriteAnimation* normal = NormalAnimation();
    return normal != nullptr ? normal->LayerCount() : 0;
}

void Menu::AimCursor() {
    const SpriteAnimation* selected = SelectedAnimation();
    if (selected == nullptr) {
        return;
    }
    const SpriteLayer* layer = selected->GetLayer(selection);
    Rect bounds;
    // Without a layer or bounds at this time the old target stays. Bounds are read at stateTime,
    // so the target follows an item that moves within its animation.
    if (layer == nullptr || !layer->Bounds(stateTime, &bounds)) {
        return;
    }
    const float left = static_cast<float>(bounds.Left());
    const float top = static_cast<float>(bounds.Top());
    const float right = static_cast<float>(bounds.Right());
    const float bottom = static_cast<float>(bounds.Bottom());
    if (alignment & AlignLeft) {
        cursorTarget.x = left;
    } else if (alignment & AlignCentreX) {
        cursorTarget.x = (left + right) * 0.5f;
    } else if (alignment & AlignRight) {
        cursorTarget.x = right;
    }
    if (alignment & AlignTop) {
        cursorTarget.y = top;
    } else if (alignment & AlignCentreY) {
        cursorTarget.y = (top + bottom) * 0.5f;
    } else if (alignment & AlignBottom) {
        cursorTarget.y = bottom;
    }
}

void Menu::MoveCursor(float elapsed) {
    // The cursor chases the waypoint, which has already moved this frame, and this softens the
    // start of the glide. With elapsed 0.02 and a target 100 away in x, the waypoint moves 20 and
    // the cursor 4.
    Approach(&cursorWaypoint, cursorTarget, elapsed);
    Approach(&cursorPosition, cursorWaypoint, elapsed);
}

bool Menu::Update(float elapsed, const MenuInput& input) {
    if (state == MenuClosed) {
        visible = 0;
        return true;
    }
    visible = 1;
    confirmed = 0;
    totalTime += elapsed;
    stateTime += elapsed;
    selectedTime += elapsed;

    AimCursor();
    MoveCursor(elapsed);

    switch (state) {
        case MenuOpening:
            // The phase lasts as long as the longer of its two animations, a null one counting as
            // 0.
            if (stateTime >
                std::max(DurationOf(look.openingNormal), DurationOf(look.openingSelected))) {
                state = MenuOpen;
                stateTime = 0.0f;
            }
            break;
        case MenuClosing:
            if (stateTime >
                std::max(DurationOf(look.closingNormal), DurationOf(look.closingSelected))) {
                // visible stays 1 until the next Update, so a Draw in between still paints the
                // background, but no items or cursor.
                state = MenuClosed;
                stateTime = 0.0f;
            }
            break;
        case MenuOpen:
            // UpdateOpen and Navigate dereference this pointer without a test of their own, so
            // they may run only after this one.
            if (look.openNormal == nullptr) {
                return false;
            }
            UpdateOpen(input);
            break;
        default:
            break;
    }
    return true;
}

int Menu::Navigate(const MenuInput& input) const {
    const SpriteAnimation& items = *look.openNormal;
    const int count = items.LayerCount();
    // With a negative selection the first item is chosen, even when no direction is set.
    if (selection < 0) {
        return count > 0 ? 0 : selection;
    }
    // Only the first direction set counts.
    enum Direction { None, Up, Down, Left, Right };
    const Direction direction = input.up      ? Up
                                : input.down  ? Down
                                : input.left  ? Left
                                : input.right ? Right
                                              : None;
    if (direction == None) {
        return selection;
    }
    const SpriteLayer* currentLayer = items.GetLayer(selection);
    Vec2 current;
    if (currentLayer == nullptr || !currentLayer->PositionAt(stateTime, &current)) {
        return selection;
    }
    int best = selection;
    float bestMeasure = kNoCandidate;
    for (int i = 0; i < count; ++i) {
        if (i == selection) {
            continue;
        }
        const SpriteLayer* layer = items.GetLayer(i);
        Vec2 other;
        if (layer == nullptr || !layer->PositionAt(stateTime, &other)) {
            continue;
        }
        const float dx = other.x - current.x;
        const float dy = other.y - current.y;
        bool ahead = false;
        // Squared distance with the sideways part weighted by 1.1, so an item straight ahead beats
        // an equally distant one off to the side. For Right, an offset of (100, 0) measures 10000
        // and (80, 60) measures 6400 + 3960 = 10360, so the first wins.
        float measure = 0.0f;
        switch (direction) {
            case Up:
                ahead = other.y < current.y;
                measure = dy * dy + 1.1f * dx * dx;
                break;
            case Down:
                ahead = other.y > current.y;
                measure = dy * dy + 1.1f * dx * dx;
                break;
            case Left:
                ahead = other.x < current.x;
                measure = dx * dx + 1.1f * dy * dy;
                break;
            case Right:
                ahead = other.x > current.x;
                measure = dx * dx + 1.1f * dy * dy;
                break;
            case None:
                break;
        }
        // Strictly below: on equal measures the lower index stays.
        if (ahead && measure < bestMeasure) {
            bestMeasure = measure;
            best = i;
        }
    }
    return best;
}

void Menu::Confirm() {
    // The clock restarts with the phase; otherwise the closing animations would begin part-way
    // through. Without closeOnConfirm the menu stays open and can be confirmed again.
    if (closeOnConfirm) {
        state = MenuClosing;
        stateTime = 0.0f;
    }
    confirmed = 1;
    if (look.confirmSound != nullptr) {
        look.confirmSound->Play(0);
    }
}

void Menu::UpdateOpen(const MenuInput& input) {
    const int previous = selection;
    // Navigation runs before confirm, so a direction and confirm in the same update choose the
    // newly selected item.
    selection = Navigate(input);
    if (selection != previous) {
        selectedTime = 0.0f;
        if (look.moveSound != nullptr) {
            look.moveSound->Play(0);
        }
    }
    if (input.confirm) {
        Confirm();
    }
    if (input.tap) {
        // A tap decides on its own: on empty space it cancels a confirm of
        // the same update (a closing already started stays).
        confirmed = 0;
        const int hit = look.openNormal->HitTest(input.tapPoint, Vec2(0.0f, 0.0f), stateTime, 0);
        if (hit < 0) {
            return;
        }
        if (hit == selection) {
            Confirm();
        } else {
            selection = hit;
            selectedTime = 0.0f;
            if (look.moveSound != nullptr) {
                look.moveSound->Play(0);
            }
        }
    }
}

bool Menu::Draw(Gf2D* display) const {
    if (!visible) {
        return true;
    }
    if (display == nullptr) {
        return false;
    }
    const Vec2 origin(0.0f, 0.0f);
    if (look.background != nullptr) {
        look.background->Draw(*display, origin, totalTime);
    }
    const SpriteAnimation* normal = NormalAnimation();
    const SpriteAnimation* selected = SelectedAnimation();
    const int count = normal != nullptr ? normal->LayerCount() : 0;
    for (int i = 0; i < count; ++i) {
        // Both animations use the same layer index for an item. If the selected animation is null,
        // the selected item is skipped rather than drawn as normal.
        const SpriteAnimation* source = i == selection ? selected : normal;
        if (source == nullptr) {
            continue;
        }
        const SpriteLayer* layer = source->GetLayer(i);
        if (layer == nullptr) {
            continue;
        }
        // In the open phase the selected item runs on its own clock, so its animation starts
        // afresh when the selection moves. While opening and closing, all items share stateTime
        // and stay in step.
        const float time = (state == MenuOpen && i == selection) ? selectedTime : stateTime;
        layer->Draw(*display, origin, time);
    }
    if ((state == MenuOpening || state == MenuOpen) && look.cursor != nullptr) {
        look.cursor->Draw(*display, cursorPosition, totalTime);
    }
    return true;
}
