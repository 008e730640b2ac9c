// A long text shown in a frame: rendered once with a black outline into an
// off-screen surface (keyed on yellow), then scrolled. The text drifts up
// by itself until its end is in view; steps move it 30 pixels at a time;
// the drawn position glides after the aimed one. Used by the Help, About
// and high-score screens.
#pragma once

#include "gfx/Surface.h"
#include "util/Geometry.h"
#include "util/String.h"

class BitmapFont;
class Gf2D;

// The colour the text surface is filled with and keyed on when drawn:
// yellow pixels in the glyph images would vanish from the text.
constexpr uint32_t kTextSurfaceKey = 0xFFFF00;

// Creates `surface` (with its GC) exactly the size of the text, fills it
// with the key colour and draws the text with `font` over an outline of
// `outline` at the eight neighbouring offsets. False, with an empty
// surface, when the surface cannot be created (already logged).
bool RenderOutlinedText(Surface* surface, const BitmapFont& font, const BitmapFont& outline,
                        const String& text);

// The vertical motion of a scrolling text in screen pixels. The rectangle
// is the frame the text shows in (inclusive integers, compared as floats).
struct TextScroll {
    // Drift speed, pixels per second, and the size of one step.
    static constexpr float kDriftSpeed = 15.0f;
    static constexpr float kStep = 30.0f;

    // Both positions at y, drifting.
    void Start(float y, int textHeight);
    // While drifting: up by dt x 15 until the text's bottom edge is on the
    // frame's bottom edge.
    void Drift(float dt, const Rect& frame);
    // One step toward earlier text, stopping with the top edge marginTop
    // below the frame's top. Ends the drift.
    void StepUp(const Rect& frame, float marginTop);
    // One step toward later text, stopping with the bottom edge
    // marginBottom above the frame's bottom. Ends the drift.
    void StepDown(const Rect& frame, float marginBottom);
    // The drawn position covers the fraction dt of the remaining distance,
    // never passing the target.
    void Follow(float dt);

    float targetY = 0.0f;  // where the text's top edge is heading
    float y = 0.0f;        // where it is drawn
    int autoScroll = 1;
    float height = 0.0f;  // the text's height
};
