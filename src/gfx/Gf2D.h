// Gf2D: the game's display. Owns the back buffer every frame is drawn into
// (a Surface with a GC, the size of the window's client area, or half of it
// in each direction with pixel doubling) and copies it to the platform frame
// buffer once per frame.
#pragma once

#include "gfx/Surface.h"
#include "platform/Platform.h"
#include "util/Geometry.h"

class Gf2D {
public:
    Gf2D() = default;
    ~Gf2D() { Release(); }
    Gf2D(const Gf2D&) = delete;
    Gf2D& operator=(const Gf2D&) = delete;

    // Makes the back buffer for the window's client area (halved with
    // pixelDoubling). On failure logs one of "Error : GetDC failed at
    // Gf2D::Create" (null window), "Error : Create back buffer failed at
    // Gf2D::Create", "Error : Create back buffer GC failed at Gf2D::Create",
    // releases everything and returns false.
    bool Create(platform::Window window, int pixelDoubling);
    // Frees the back buffer and forgets the window. Harmless when empty.
    bool Release();

    // Sets the whole back buffer to 0 (black).
    bool Clear();
    // Copies the back buffer to the frame buffer laid out by `properties`
    // (each pixel as a 2 x 2 block with pixel doubling). Copies nothing when
    // there is no frame buffer.
    bool Present();

    bool Draw(const Surface& source, int x, int y, int useKey, Color key, int useAlpha,
              float alpha);
    bool DrawPart(const Surface& source, int sx, int sy, int sw, int sh, int dx, int dy, int useKey,
                  Color key, int useAlpha, float alpha);
    bool DrawRect(int left, int top, int right, int bottom, Color color);
    bool FillRect(int left, int top, int right, int bottom, Color color);

    platform::Window window = nullptr;
    // There are no device contexts here: the window stands for its own.
    platform::Window windowDC = nullptr;
    Surface backBuffer;
    int pixelDoubling = 0;
    // Frame-buffer geometry, filled in when the display is opened.
    platform::DisplayProperties properties;
};
