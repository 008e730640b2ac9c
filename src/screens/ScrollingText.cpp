// Outlined text rendering and the scroll motion of the text screens.
#include "screens/ScrollingText.h"

#include "font/BitmapFont.h"
#include "gfx/Draw.h"

// Draws outlined text into a surface and computes how it scrolls. Drift and the two steps change
// only targetY, and Follow then brings the drawn y after it. A step ends the drift until Start
// sets it again.
bool RenderOutlinedText(Surface* surface, const BitmapFont& font, const BitmapFont& outline,
                        const String& text) {
    if (!surface->Create(font.TextWidth(text), font.TextHeight(text))) {
        return false;
    }
    surface->CreateGC();
    GC* gc = surface->GetGC();
    FillAll(gc, kTextSurfaceKey);
    static const int kOffsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                       {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
    for (const auto& offset : kOffsets) {
        outline.DrawText(gc, offset[0], offset[1], text);
    }
    // Drawn last, so the text covers the outline copies where they overlap.
    font.DrawText(gc, 0, 0, text);
    return true;
}

void TextScroll::Start(float startY, int textHeight) {
    targetY = startY;
    y = startY;
    autoScroll = 1;
    height = static_cast<float>(textHeight);
}

void TextScroll::Drift(float dt, const Rect& frame) {
    if (!autoScroll) {
        return;
    }
    const float bottom = static_cast<float>(frame.Bottom());
    if (height + targetY > bottom) {
        targetY -= dt * kDriftSpeed;
    }
    // Stops an overshoot: with bottom 300 and height 500, a target of -200.2 is set back to -200.
    if (height + targetY < bottom) {
        targetY = bottom - height;
    }
}

void TextScroll::StepUp(const Rect& frame, float marginTop) {
    const float top = static_cast<float>(frame.Top());
    if (targetY - marginTop < top) {
        targetY += kStep;
    }
    // With top 40 and margin 10, a target of 35 steps to 65 and is then held at 50.
    if (targetY - marginTop > top) {
        targetY = top + marginTop;
    }
    autoScroll = 0;
}

void TextScroll::StepDown(const Rect& frame, float marginBottom) {
    const float bottom = static_cast<float>(frame.Bottom());
    if (height + targetY + marginBottom > bottom) {
        targetY -= kStep;
    }
    if (height + targetY + marginBottom < bottom) {
        targetY = bottom - height - marginBottom;
    }
    autoScroll = 0;
}

void TextScroll::Follow(float dt) {
    const float d = targetY - y;
    y += d * dt;
    // The sign of d tells the direction of travel; a dt above 1 would otherwise carry y past the
    // target.
    if ((d > 0.0f && y > targetY) || (d < 0.0f && y < targetY)) {
        y = targetY;
    }
}
