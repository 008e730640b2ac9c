// Shows the game's 240 x 320 RGB565 frames in an SDL window, enlarged by
// the largest whole factor that fits the window and centred between black
// bars. Where there is no GPU the frame is converted and enlarged on the
// CPU straight into the window's own pixels; an accelerated renderer gets
// the frame at its own size and enlarges it. Only what changed since the
// frame before is converted and sent again. Self-contained (it calls
// nothing else of the backend), so the presentation benchmark drives it
// directly.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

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
    // How a frame reaches the window:
    //   WindowSurface    converted and enlarged on the CPU into the window's
    //                    own pixels, which SDL hands to the window system (no
    //                    renderer: this is what SDL's software renderer would
    //                    draw into, less its copy of a texture);
    //   EnlargedTexture  converted and enlarged on the CPU into a texture the
    //                    renderer copies one to one;
    //   RendererScales   converted at its own size into a texture the
    //                    renderer enlarges, nearest pixel.
    // Automatic takes RendererScales on an accelerated renderer and
    // WindowSurface otherwise.
    enum class Route { Automatic, WindowSurface, EnlargedTexture, RendererScales };

    Presenter() = default;
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;
    ~Presenter();

    // Sets up presenting into `window`, which the caller keeps alive until
    // Close. Without softwareOnly an accelerated renderer that waits for
    // the display's refresh is preferred (but not OpenGL drawn on the CPU,
    // unless SDL_RENDER_DRIVER asks for it by name). A route that needs a
    // renderer gets SDL's software renderer where nothing better is
    // allowed; WindowSurface falls back to EnlargedTexture when the
    // window's pixels are not 32-bit XRGB. False (reason on stderr) when
    // nothing can show frames.
    bool Open(SDL_Window* window, int frameWidth, int frameHeight, bool softwareOnly,
              Route route = Route::Automatic);
    void Close();

    // Shows one frame of frameWidth x frameHeight RGB565 pixels, rows top
    // first, `pitch` bytes apart. Shows nothing, and succeeds, while the
    // window is hidden or minimised or has no area. False when SDL refuses.
    bool Present(const uint16_t* pixels, int pitch);
    // The window system lost what the window showed (it was exposed): the
    // next present sends the whole window again, changed or not.
    void Invalidate() { exposed_ = true; }

    // Whether the window can be seen (not hidden, not minimised).
    bool WindowShowing() const;
    // Whether presenting waits for the display's refresh.
    bool WaitsForRefresh() const { return vsync_; }
    // Whether the pixels are drawn by the CPU (WindowSurface or SDL's
    // software renderer).
    bool IsSoftware() const { return software_; }
    // The route taken since Open, and the renderer's name ("" for none).
    Route CurrentRoute() const { return route_; }
    const char* RendererName() const;
    // Where the last frame was placed, in output pixels.
    FramePlacement Placement() const { return placement_; }
    // Frames shown since Open, and how many of them had to be converted,
    // whole or in part (the others were the same as the frame before,
    // already in place).
    uint64_t FramesShown() const { return framesShown_; }
    uint64_t FramesConverted() const { return framesConverted_; }

private:
    bool OpenRenderer(bool softwareOnly);
    void TakeFrame(const uint16_t* pixels, int pitch);
    void ConvertChangedBlocks(unsigned char* target, int targetPitch, int scale) const;
    bool PresentToSurface();
    bool PresentThroughRenderer();
    bool EnsureTexture(int width, int height, bool* created);
    void FillBars(int outputWidth, int outputHeight);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Surface* shrunk_ = nullptr;  // the frame at its own size, for a window smaller than it
    Route route_ = Route::Automatic;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    bool vsync_ = false;
    bool software_ = false;
    // The last frame taken, rows packed; the conversions read from here.
    std::vector<uint16_t> frame_;
    bool haveFrame_ = false;
    // What the last frame taken changed in each block of 16 pixels of each
    // row (blocksPerRow_ to a row): the pixels from `begin` to before `end`
    // within the block, nothing when they are equal. And the rectangle
    // around all of it in frame pixels (empty when nothing changed).
    struct Change {
        uint8_t begin = 0, end = 0;
    };
    std::vector<Change> changed_;
    int blocksPerRow_ = 0;
    SDL_Rect damage_{0, 0, 0, 0};
    bool exposed_ = false;
    FramePlacement placement_;
    uint64_t framesShown_ = 0;
    uint64_t framesConverted_ = 0;
};

}  // namespace platform::sdl
