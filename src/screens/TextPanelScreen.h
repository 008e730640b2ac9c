// TextPanelScreen: what the Help, About and high-score screens share. A
// long text, laid out by the screen, is rendered outlined once and scrolled
// inside its frame over an animated front-end background; a three-item
// menu steps it up or down or goes back to the main menu.
#pragma once

#include "context/GameScreen.h"
#include "gfx/Surface.h"
#include "screens/Menu.h"
#include "screens/ScrollingText.h"

class SpriteAnimation;

class TextPanelScreen : public GameScreen {
public:
    // Menu items.
    enum Item { ItemUp = 0, ItemDown = 1, ItemBack = 2 };

    // The background, the text at its scroll position, then the menu, whose
    // background frames the text and hides what lies outside.
    bool Render() override;

    String text;  // the laid-out text
    float textX = 0.0f;
    TextScroll scroll;
    Surface textSurface;
    Menu menu;
    int textWidth = 0;
    int textHeight = 0;
    SpriteAnimation* background = nullptr;  // not owned

protected:
    // Shows the laid-out text with its left edge at x and its top at y,
    // over front-end animation `backgroundAnimation`, with the menu of the
    // eight front-end animations from `firstMenuAnimation` on opening on
    // "back".
    void Show(GameContext& game, const String& laidOut, float x, float y, int backgroundAnimation,
              int firstMenuAnimation);
    // One frame of the menu and the scroll in `frame`: the drift, the steps
    // (keeping marginTop below the frame's top going up, marginBottom above
    // its bottom going down) and the main menu once the menu has closed.
    // False when the menu fails.
    bool UpdatePanel(float dt, const Rect& frame, float marginTop, float marginBottom);
};
