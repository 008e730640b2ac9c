// The title screen: the animation, its skip by key or stylus, and the
// hand-over to the main menu when it has played.
#include "screens/TitleScreen.h"

#include "context/ScreenNames.h"
#include "screens/FrontAnimations.h"
#include "screens/ScreenInput.h"
#include "sprite/SpriteAnimation.h"

bool TitleScreen::Enter() {
    GameContext& game = Game();
    title = FrontAnimation(game, kTitleAnimation);
    // A key already down (the one that ended the load, say) must not skip.
    ClearKeysAndTouch(game.input);
    return true;
}

bool TitleScreen::Update(float /*dt*/, int /*paused*/) {
    InputState& input = Game().input;
    const int start = input.released[KeyStart];
    input.released[KeyStart] = 0;
    const int touch = input.stylusDown;
    input.stylusDown = 0;
    if (start || touch || title == nullptr || title->Duration() <= time) {
        SetNextState(kScreenMainMenu);
    }
    return true;
}

bool TitleScreen::Render() {
    if (title != nullptr) {
        title->Draw(Game().display, Vec2(0.0f, 0.0f), time);
    }
    return true;
}
