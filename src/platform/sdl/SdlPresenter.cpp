// The presenter: frame placement, RGB565 to XRGB8888 conversion with
// optional enlargement, and the renderer and streaming texture that show
// the result.
#include "platform/sdl/SdlPresenter.h"

#include <algorithm>
#include <cstring>

namespace platform::sdl {

FramePlacement PlaceFrame(int outputWidth, int outputHeight, int frameWidth, int frameHeight) {
    FramePlacement placement;
    if (outputWidth <= 0 || outputHeight <= 0 || frameWidth <= 0 || frameHeight <= 0) {
        return placement;
    }
    const int scale = std::min(outputWidth / frameWidth, outputHeight / frameHeight);
    if (scale >= 1) {
        placement.scale = scale;
        placement.w = frameWidth * scale;
        placement.h = frameHeight * scale;
    } else if (static_cast<int64_t>(outputWidth) * frameHeight <
               static_cast<int64_t>(outputHeight) * frameWidth) {
        placement.w = outputWidth;  // the width limits
        placement.h = std::max(
            1, static_cast<int>(static_cast<int64_t>(outputWidth) * frameHeight / frameWidth));
    } else {
        placement.h = outputHeight;
        placement.w = std::max(
            1, static_cast<int>(static_cast<int64_t>(outputHeight) * frameWidth / frameHeight));
    }
    placement.x = (outputWidth - placement.w) / 2;
    placement.y = (outputHeight - placement.h) / 2;
    return placement;
}

namespace {

// Whether an "accelerated" OpenGL renderer really draws on the CPU (Mesa's
// llvmpipe or softpipe on a machine or virtual display without a GPU).
// There SDL's software renderer is several times cheaper: it only copies
// pixels, where a software GL emulates a whole GPU to do the same.
bool DrawsWithSoftwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) {
        return false;
    }
    const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
    if (name == nullptr) {
        return false;
    }
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
        if (std::strstr(name, software) != nullptr) {
            return true;
        }
    }
    return false;
}

}  // namespace

Presenter::~Presenter() {
    Close();
}

bool Presenter::Open(SDL_Window* window, int frameWidth, int frameHeight, bool softwareOnly,
                     Scaling scaling) {
    Close();
    if (window == nullptr || frameWidth <= 0 || frameHeight <= 0) {
        return false;
    }
    if (!softwareOnly) {
        renderer_ =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (renderer_ != nullptr && DrawsWithSoftwareGl(renderer_)) {
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        }
    }
    if (renderer_ == nullptr) {
        renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ == nullptr) {
        SDL_Log("Cannot create a renderer: %s", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    frameWidth_ = frameWidth;
    frameHeight_ = frameHeight;
    // SDL's software renderer is the one that pays for each scaled pixel;
    // a GPU scales for free from the small texture.
    scaleWhileConverting_ =
        scaling == Scaling::WhileConverting || (scaling == Scaling::Automatic && software_);
    return true;
}

void Presenter::Close() {
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    textureWidth_ = textureHeight_ = 0;
    vsync_ = software_ = false;
    placement_ = FramePlacement();
}

bool Presenter::EnsureTexture(int width, int height) {
    if (texture_ != nullptr && textureWidth_ == width && textureHeight_ == height) {
        return true;
    }
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
    }
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    if (texture_ == nullptr) {
        SDL_Log("Cannot create a %dx%d texture: %s", width, height, SDL_GetError());
        textureWidth_ = textureHeight_ = 0;
        return false;
    }
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    textureWidth_ = width;
    textureHeight_ = height;
    return true;
}

// The software renderer keeps the window's pixels between frames, so only
// the bars around the frame need painting; a GPU's back buffer holds
// nothing useful after a present and is cleared whole.
void Presenter::FillBars(int outputWidth, int outputHeight) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    if (!software_) {
        SDL_RenderClear(renderer_);
        return;
    }
    const FramePlacement& p = placement_;
    SDL_Rect bars[4];
    int count = 0;
    if (p.y > 0) {
        bars[count++] = SDL_Rect{0, 0, outputWidth, p.y};
    }
    if (p.y + p.h < outputHeight) {
        bars[count++] = SDL_Rect{0, p.y + p.h, outputWidth, outputHeight - p.y - p.h};
    }
    if (p.x > 0) {
        bars[count++] = SDL_Rect{0, p.y, p.x, p.h};
    }
    if (p.x + p.w < outputWidth) {
        bars[count++] = SDL_Rect{p.x + p.w, p.y, outputWidth - p.x - p.w, p.h};
    }
    if (count > 0) {
        SDL_RenderFillRects(renderer_, bars, count);
    }
}

bool Presenter::Present(const uint16_t* pixels, int pitch) {
    if (renderer_ == nullptr || pixels == nullptr) {
        return false;
    }
    int outputWidth = 0;
    int outputHeight = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0) {
        return false;
    }
    placement_ = PlaceFrame(outputWidth, outputHeight, frameWidth_, frameHeight_);
    if (placement_.w <= 0 || placement_.h <= 0) {
        return true;  // nothing to draw into (minimised)
    }
    const int scale = scaleWhileConverting_ && placement_.scale > 1 ? placement_.scale : 1;
    if (!EnsureTexture(frameWidth_ * scale, frameHeight_ * scale)) {
        return false;
    }
    void* target = nullptr;
    int targetPitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &target, &targetPitch) != 0) {
        return false;
    }
    ConvertFrame(pixels, pitch, frameWidth_, frameHeight_, scale, static_cast<uint32_t*>(target),
                 targetPitch);
    SDL_UnlockTexture(texture_);
    FillBars(outputWidth, outputHeight);
    const SDL_Rect destination{placement_.x, placement_.y, placement_.w, placement_.h};
    if (SDL_RenderCopy(renderer_, texture_, nullptr, &destination) != 0) {
        return false;
    }
    SDL_RenderPresent(renderer_);
    return true;
}

}  // namespace platform::sdl
