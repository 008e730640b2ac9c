// AppContext: input clearing on a change of screen, reading text, the
// frame's clear, draw and present, and the notice drawn over it.
#include "context/AppContext.h"

#include "platform/Platform.h"
#include "state/State.h"
#include "util/Log.h"

namespace {

// The notice's box: a margin around it and inside it, a white frame on
// black.
constexpr int kNoticeMargin = 4;
constexpr int kNoticePadding = 4;
constexpr Color kNoticeFrame = 0xFFFFFF;
constexpr Color kNoticeGround = 0x000000;

}  // namespace

bool AppContext::ChangePending() const {
    const State* state = current;
    return state != nullptr && !state->nextState.IsEmpty();
}

void AppContext::ReadText(bool on) {
    input.textInput = on ? 1 : 0;
    // Reset when reading ends as well as when it starts, so text typed for one screen is not left
    // for the next.
    input.textLength = 0;
    platform::SetTextInput(on);
}

bool AppContext::Update(float dt, int paused) {
    if (ChangePending()) {
        input.ClearFlags();
    }
    // Counts down whatever `paused` says. The value may end slightly below zero, which NoticeShown
    // treats as gone.
    if (noticeSecondsLeft > 0.0f) {
        noticeSecondsLeft -= dt;
    }
    return StateManager::Update(dt, paused);
}

void AppContext::ShowNotice(const String& text) {
    noticeText = text;
    noticeSecondsLeft = kNoticeSeconds;
}

void AppContext::ReportSaveFailure(const char* what) {
    // Fetched before the log is written, since that may make file calls of its own and replace the
    // reason.
    const std::string reason = platform::LastFileError();
    const String text = String("Could not save ") + what + ": " +
                        (reason.empty() ? "unknown error" : reason.c_str());
    WriteLog(text);
    ShowNotice(text);
}

void AppContext::DrawNotice() {
    const int width = display.backBuffer.Width();
    const int height = display.backBuffer.Height();
    // A back buffer 240 wide leaves 240 - 2 * (4 + 4) = 224 for the text.
    const int textWidth = width - 2 * (kNoticeMargin + kNoticePadding);
    if (textWidth <= 0) {
        return;
    }
    const String lines = font.Wrap(noticeText, textWidth);
    const int bottom = height - 1 - kNoticeMargin;
    // The box grows upwards from its fixed bottom edge: at height 320 the bottom is 315, and text
    // 24 high puts the top at 315 - 24 - 8 = 283.
    const int top = bottom - font.TextHeight(lines) - 2 * kNoticePadding;
    display.FillRect(kNoticeMargin, top, width - 1 - kNoticeMargin, bottom, kNoticeGround);
    display.DrawRect(kNoticeMargin, top, width - 1 - kNoticeMargin, bottom, kNoticeFrame);
    font.DrawText(display.backBuffer.GetGC(), kNoticeMargin + kNoticePadding, top + kNoticePadding,
                  lines);
}

bool AppContext::Render() {
    if (current == nullptr || ChangePending()) {
        // Skipping a picture is not a failure: returning false would end the main loop.
        return true;
    }
    if (!display.Clear() || !StateManager::Render()) {
        return false;
    }
    if (NoticeShown()) {
        DrawNotice();
    }
    display.Present();
    return true;
}
