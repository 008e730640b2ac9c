// Shows the game's 240 x 320 RGB565 frames in an SDL window: converted to
// XRGB8888 (the format SDL's software renderer scales quickly), enlarged
// by the largest whole factor that fits the window, centred between black
// bars. Self-contained (it calls nothing else of the backend), so the
// presentation benchmark drives it directly.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/sdl/SdlConvert.h"

namespace platform::sdl {

// Where a frame lands in a window's drawable area (output pixels).
// scale is the whole enlargement, or 0 when the area is smaller than the
// frame and the frame is shrunk to fit, keeping its shape.
struct FramePlacement {
    int x = 0, y = 0, w = 0, h = 0;
    int scale = 0;
};
FramePlacement PlaceFrame(int outputWidth, int outputHeight, int frameWidth, int frameHeight);

class Presenter {
public:
    // Who enlarges the frame: the presenter while converting (into a
    // texture of the enlarged size), or the renderer (from a texture of the
    // frame's size).
    enum class Scaling { Automatic, WhileConverting, ByRenderer };

    Presenter() = default;
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;
    ~Presenter();

    // Makes a renderer for `window`, which the caller keeps alive until
    // Close. Without softwareOnly an accelerated renderer that waits for
    // the display's refresh is preferred, with SDL's software renderer as
    // the fallback. False (reason on stderr) when no renderer can be made.
    bool Open(SDL_Window* window, int frameWidth, int frameHeight, bool softwareOnly,
              Scaling scaling = Scaling::Automatic);
    void Close();

    // Shows one frame of frameWidth x frameHeight RGB565 pixels, rows top
    // first, `pitch` bytes apart. False when SDL refuses.
    bool Present(const uint16_t* pixels, int pitch);

    // Whether presenting waits for the display's refresh.
    bool WaitsForRefresh() const { return vsync_; }
    bool IsSoftware() const { return software_; }
    // Where the last frame was placed, in output pixels.
    FramePlacement Placement() const { return placement_; }

private:
    bool EnsureTexture(int width, int height);
    void FillBars(int outputWidth, int outputHeight);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    bool scaleWhileConverting_ = false;
    bool vsync_ = false;
    bool software_ = false;
    FramePlacement placement_;
};

}  // namespace platform::sdl
