// AppContext: the framework part of the context every screen reaches
// (GameScreen.h). It is the state manager, and it holds the display, the
// input flags, the fonts, the sprites and their bitmap cache, the player's
// settings, and the notice shown over every screen when something the
// player should know about went wrong (a save that failed).
// Members are destroyed in reverse order: the bitmap cache first, the
// sprites last, then the registered screens.
#pragma once

#include "context/InputState.h"
#include "font/BitmapFont.h"
#include "gfx/Gf2D.h"
#include "settings/Settings.h"
#include "sprite/BitmapCache.h"
#include "sprite/SpriteCollection.h"
#include "state/StateManager.h"
#include "util/String.h"

class AppContext : public StateManager {
public:
    AppContext() = default;
    ~AppContext() override = default;

    // Clears every input flag when the current screen has asked for a
    // change (so the new screen starts with no key or stylus seen), then
    // runs the state manager.
    bool Update(float dt, int paused) override;
    // Draws the current screen into the cleared back buffer and presents
    // it. Draws nothing, and keeps the previous picture, while there is no
    // screen or a change of screen is pending.
    bool Render() override;

    // True when there is a current state and it has asked for a change.
    bool ChangePending() const;
    // Starts or ends reading typed text for the current screen (see
    // InputState::textInput); the system's text input follows.
    void ReadText(bool on);

    // Shows the text over every screen for kNoticeSeconds of frames, in a
    // box along the bottom drawn with `font`; a new notice replaces the one
    // shown.
    void ShowNotice(const String& text);
    // A save that failed: logs "Could not save <what>: <reason>" (the
    // reason of the last failed file call) and shows it as a notice. The
    // game goes on without the file.
    void ReportSaveFailure(const char* what);
    bool NoticeShown() const { return noticeSecondsLeft > 0.0f; }

    static constexpr float kNoticeSeconds = 3.0f;

    // The game's sprites, loaded from spritePath by the load screen. Its
    // pictures hold bitmaps from `bitmaps`, which is destroyed first: the
    // pictures do not touch the cache when destroyed.
    SpriteCollection sprites;
    // The back buffer and its presentation; created when the application
    // opens the display and released when it closes it.
    Gf2D display;
    InputState input;
    // "DATA\FONT.BMP" (key black) and "DATA\FONTBLACK.BMP" (key white).
    BitmapFont font;
    BitmapFont fontBlack;
    // Full path of the sprite collection file; empty until the screens are
    // created.
    String spritePath;
    // Reference-counted bitmaps by full path; the load screen is its
    // progress listener while the sprites load.
    BitmapCache bitmaps;
    // 1 = sound on, 0 = off.
    int soundEnabled = 1;
    // The player's bindings, volumes and display; the defaults until the
    // application reads the settings file.
    Settings settings;
    // The notice and how long it is still shown.
    String noticeText;
    float noticeSecondsLeft = 0.0f;

private:
    void DrawNotice();
};
