// The presenter: frame placement, the choice of route into the window, and
// each route: the window's own pixels, or a renderer and its streaming
// texture.
#include "platform/sdl/SdlPresenter.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__x86_64__) && defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Marks a window surface this presenter has painted whole (bars and
// frame). SDL makes a new surface, with no mark, whenever the window's
// size changes, and keeps a marked one's pixels between frames.
char paintedMark;

// Changes are looked for in blocks of this many pixels of a row.
constexpr int kBlock = 16;
// Unchanged blocks between two changed ones of a row that are converted
// with them, as one run.
constexpr int kBridgedBlocks = 2;

// Takes n (at most kBlock) pixels of a fresh frame into the kept one:
// where they differ, from *begin to before *end, they are copied and true
// returned; false when all n are equal. A whole block is compared eight
// pixels to a vector on x86-64, four to a word elsewhere.
inline bool TakeBlock(uint16_t* kept, const uint16_t* fresh, int n, int* begin, int* end) {
    static_assert(kBlock == 16);
#if defined(__x86_64__) && defined(__SSE2__)
    if (n == kBlock) {
        const __m128i fresh0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fresh));
        const __m128i fresh1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fresh + 8));
        const __m128i same0 =
            _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(kept)), fresh0);
        const __m128i same1 =
            _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(kept + 8)), fresh1);
        // Two bits a pixel, set where it differs.
        const uint32_t differ = ~(static_cast<uint32_t>(_mm_movemask_epi8(same0)) |
                                  static_cast<uint32_t>(_mm_movemask_epi8(same1)) << 16);
        if (differ == 0) {
            return false;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(kept), fresh0);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(kept + 8), fresh1);
        *begin = std::countr_zero(differ) / 2;
        *end = (31 - std::countl_zero(differ)) / 2 + 1;
        return true;
    }
#else
    if (n == kBlock && std::endian::native == std::endian::little) {
        uint64_t a[4], b[4], x[4];
        std::memcpy(a, kept, sizeof a);
        std::memcpy(b, fresh, sizeof b);
        for (int i = 0; i < 4; ++i) {
            x[i] = a[i] ^ b[i];
        }
        if ((x[0] | x[1] | x[2] | x[3]) == 0) {
            return false;
        }
        int first = 0, last = 3;
        while (x[first] == 0) {
            ++first;
        }
        while (x[last] == 0) {
            --last;
        }
        std::memcpy(kept, fresh, sizeof b);
        // Pixel i of a word is its bits 16 i to 16 i + 15.
        *begin = first * 4 + std::countr_zero(x[first]) / 16;
        *end = last * 4 + (63 - std::countl_zero(x[last])) / 16 + 1;
        return true;
    }
#endif
    int from = 0, to = n;
    while (from < n && kept[from] == fresh[from]) {
        ++from;
    }
    if (from == n) {
        return false;
    }
    while (kept[to - 1] == fresh[to - 1]) {
        --to;
    }
    std::memcpy(kept + from, fresh + from, static_cast<size_t>(to - from) * sizeof(uint16_t));
    *begin = from;
    *end = to;
    return true;
}

// Whether an "accelerated" OpenGL renderer really draws on the CPU (Mesa's
// llvmpipe or softpipe on a machine or virtual display without a GPU).
// There drawing into the window's pixels is several times cheaper: it only
// writes pixels, where a software GL emulates a whole GPU to do the same.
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

// An accelerated renderer worth using, or null.
SDL_Renderer* MakeAcceleratedRenderer(SDL_Window* window) {
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) {
        return nullptr;
    }
    SDL_RendererInfo info;
    const bool software =
        SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool askedByName = asked != nullptr && asked[0] != '\0';
    if (software || (!askedByName && DrawsWithSoftwareGl(renderer))) {
        SDL_DestroyRenderer(renderer);
        return nullptr;
    }
    return renderer;
}

// Whether the window's own pixels are 32-bit XRGB, which the conversion
// writes.
bool SurfaceTakesXrgb(SDL_Window* window) {
    const SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) {
        return false;
    }
    const SDL_PixelFormat* format = surface->format;
    return format->BytesPerPixel == 4 && format->Rmask == 0xFF0000 && format->Gmask == 0xFF00 &&
           format->Bmask == 0xFF;
}

}  // namespace

Presenter::~Presenter() {
    Close();
}

bool Presenter::Open(SDL_Window* window, int frameWidth, int frameHeight, bool softwareOnly,
                     Route route) {
    Close();
    if (window == nullptr || frameWidth <= 0 || frameHeight <= 0) {
        return false;
    }
    window_ = window;
    frameWidth_ = frameWidth;
    frameHeight_ = frameHeight;
    frame_.assign(static_cast<size_t>(frameWidth) * frameHeight, 0);
    blocksPerRow_ = (frameWidth + kBlock - 1) / kBlock;
    changed_.assign(static_cast<size_t>(blocksPerRow_) * frameHeight, Change());
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");

    if (route == Route::Automatic && !softwareOnly) {
        renderer_ = MakeAcceleratedRenderer(window);
        if (renderer_ != nullptr) {
            route = Route::RendererScales;
        }
    }
    if (route == Route::Automatic) {
        route = Route::WindowSurface;
    }
    if (route == Route::WindowSurface && !SurfaceTakesXrgb(window)) {
        route = Route::EnlargedTexture;
        softwareOnly = true;
    }
    route_ = route;
    if (route == Route::WindowSurface) {
        software_ = true;
        return true;
    }
    if (!OpenRenderer(softwareOnly)) {
        Close();
        return false;
    }
    return true;
}

bool Presenter::OpenRenderer(bool softwareOnly) {
    if (renderer_ == nullptr && !softwareOnly) {
        renderer_ = MakeAcceleratedRenderer(window_);
    }
    if (renderer_ == nullptr) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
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
    if (shrunk_ != nullptr) {
        SDL_FreeSurface(shrunk_);
        shrunk_ = nullptr;
    }
    if (route_ == Route::WindowSurface && window_ != nullptr) {
        // A later Open, which may take another route meanwhile, paints the
        // surface anew.
        if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
            surface->userdata = nullptr;
        }
    }
    window_ = nullptr;
    route_ = Route::Automatic;
    textureWidth_ = textureHeight_ = 0;
    vsync_ = software_ = false;
    haveFrame_ = exposed_ = false;
    damage_ = SDL_Rect{0, 0, 0, 0};
    placement_ = FramePlacement();
    framesShown_ = framesConverted_ = 0;
}

const char* Presenter::RendererName() const {
    SDL_RendererInfo info;
    if (renderer_ == nullptr || SDL_GetRendererInfo(renderer_, &info) != 0) {
        return "";
    }
    return info.name;  // a string of SDL's own, kept while SDL runs
}

bool Presenter::WindowShowing() const {
    return window_ != nullptr &&
           (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

// Keeps the frame in frame_ and finds what changed since the one kept
// before: rows equal as a whole are passed over, the others compared and
// taken in one pass, block by block, and in a block that differs the
// first and last pixels that do. The first frame changes everything.
void Presenter::TakeFrame(const uint16_t* pixels, int pitch) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(pixels);
    const size_t rowBytes = static_cast<size_t>(frameWidth_) * sizeof(uint16_t);
    int left = frameWidth_, right = 0, top = frameHeight_, bottom = 0;
    for (int y = 0; y < frameHeight_; ++y) {
        const auto* row =
            reinterpret_cast<const uint16_t*>(bytes + static_cast<ptrdiff_t>(y) * pitch);
        uint16_t* kept = frame_.data() + static_cast<size_t>(y) * frameWidth_;
        Change* changes = changed_.data() + static_cast<size_t>(y) * blocksPerRow_;
        if (!haveFrame_) {
            std::memcpy(kept, row, rowBytes);
        } else if (std::memcmp(kept, row, rowBytes) == 0) {
            std::fill_n(changes, blocksPerRow_, Change());
            continue;
        }
        bool rowChanged = false;
        for (int b = 0; b < blocksPerRow_; ++b) {
            const int x = b * kBlock;
            const int n = std::min(kBlock, frameWidth_ - x);
            Change& change = changes[b];
            change = Change();
            int begin = 0, end = n;
            if (haveFrame_ && !TakeBlock(kept + x, row + x, n, &begin, &end)) {
                continue;
            }
            change.begin = static_cast<uint8_t>(begin);
            change.end = static_cast<uint8_t>(end);
            left = std::min(left, x + begin);
            right = std::max(right, x + end);
            rowChanged = true;
        }
        if (rowChanged) {
            top = std::min(top, y);
            bottom = y + 1;
        }
    }
    haveFrame_ = true;
    damage_ = right > left ? SDL_Rect{left, top, right - left, bottom - top} : SDL_Rect{0, 0, 0, 0};
}

// Converts what changed in each row, from the first changed pixel of a run
// of changed blocks (neighbours, or a few unchanged blocks apart) to the
// last, into the frame's place at `target` (its top left output pixel).
// The window's pixels outside the changes already hold the kept frame
// converted, so converting some of them again changes nothing.
void Presenter::ConvertChangedBlocks(unsigned char* target, int targetPitch, int scale) const {
    const int framePitch = frameWidth_ * static_cast<int>(sizeof(uint16_t));
    for (int y = damage_.y; y < damage_.y + damage_.h; ++y) {
        const Change* changes = changed_.data() + static_cast<size_t>(y) * blocksPerRow_;
        for (int b = 0; b < blocksPerRow_;) {
            if (changes[b].end == 0) {
                ++b;
                continue;
            }
            const int x = b * kBlock + changes[b].begin;
            // The run goes on over changed blocks, and over up to
            // kBridgedBlocks unchanged ones before another changed block:
            // their pixels convert to what the window already holds, which
            // costs less than starting a conversion again after them.
            int last = b;
            for (int next = b + 1; next < blocksPerRow_ && next - last <= kBridgedBlocks + 1;
                 ++next) {
                if (changes[next].end != 0) {
                    last = next;
                }
            }
            b = last;
            const int width = b * kBlock + changes[b].end - x;
            ++b;
            unsigned char* out = target + static_cast<ptrdiff_t>(y) * scale * targetPitch +
                                 static_cast<ptrdiff_t>(x) * scale * 4;
            ConvertFrame(frame_.data() + static_cast<size_t>(y) * frameWidth_ + x, framePitch,
                         width, 1, scale, reinterpret_cast<uint32_t*>(out), targetPitch);
        }
    }
}

bool Presenter::Present(const uint16_t* pixels, int pitch) {
    if (window_ == nullptr || pixels == nullptr) {
        return false;
    }
    if (!WindowShowing()) {
        return true;
    }
    TakeFrame(pixels, pitch);
    return route_ == Route::WindowSurface ? PresentToSurface() : PresentThroughRenderer();
}

// Only what changed is converted and sent to the window system, which
// keeps the rest; a new surface (the first, or one after a resize) is
// painted whole, bars and all, and an exposure sends the whole window.
bool Presenter::PresentToSurface() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) {
        return false;
    }
    placement_ = PlaceFrame(surface->w, surface->h, frameWidth_, frameHeight_);
    if (placement_.w <= 0 || placement_.h <= 0) {
        return true;
    }
    const bool fresh = surface->userdata != &paintedMark;
    const bool changed = damage_.w > 0;
    const int scale = placement_.scale;
    if (fresh || changed) {
        if (fresh) {
            SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        }
        if (scale >= 1) {
            if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
                surface->userdata = nullptr;  // painted whole next time
                return false;
            }
            auto* target = static_cast<unsigned char*>(surface->pixels) +
                           static_cast<ptrdiff_t>(placement_.y) * surface->pitch +
                           static_cast<ptrdiff_t>(placement_.x) * 4;
            if (fresh) {
                ConvertFrame(frame_.data(), frameWidth_ * static_cast<int>(sizeof(uint16_t)),
                             frameWidth_, frameHeight_, scale, reinterpret_cast<uint32_t*>(target),
                             surface->pitch);
            } else {
                ConvertChangedBlocks(target, surface->pitch, scale);
            }
            if (SDL_MUSTLOCK(surface)) {
                SDL_UnlockSurface(surface);
            }
        } else {
            // Smaller than the frame: SDL shrinks a copy at the frame's size.
            if (shrunk_ == nullptr) {
                shrunk_ = SDL_CreateRGBSurfaceWithFormat(0, frameWidth_, frameHeight_, 32,
                                                         SDL_PIXELFORMAT_XRGB8888);
            }
            if (shrunk_ == nullptr) {
                SDL_Log("Cannot make a %dx%d surface: %s", frameWidth_, frameHeight_,
                        SDL_GetError());
                return false;
            }
            ConvertFrame(frame_.data(), frameWidth_ * static_cast<int>(sizeof(uint16_t)),
                         frameWidth_, frameHeight_, 1, static_cast<uint32_t*>(shrunk_->pixels),
                         shrunk_->pitch);
            SDL_Rect destination{placement_.x, placement_.y, placement_.w, placement_.h};
            if (SDL_BlitScaled(shrunk_, nullptr, surface, &destination) != 0) {
                return false;
            }
        }
        surface->userdata = &paintedMark;
        ++framesConverted_;
    }
    int sent = 0;
    if (fresh || exposed_ || (changed && scale < 1)) {
        sent = SDL_UpdateWindowSurface(window_);
    } else if (changed) {
        const SDL_Rect rect{placement_.x + damage_.x * scale, placement_.y + damage_.y * scale,
                            damage_.w * scale, damage_.h * scale};
        sent = SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
    }
    if (sent != 0) {
        exposed_ = true;  // sent whole next time
        return false;
    }
    exposed_ = false;
    ++framesShown_;
    return true;
}

bool Presenter::EnsureTexture(int width, int height, bool* created) {
    *created = false;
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
    *created = true;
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

bool Presenter::PresentThroughRenderer() {
    int outputWidth = 0;
    int outputHeight = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0) {
        return false;
    }
    placement_ = PlaceFrame(outputWidth, outputHeight, frameWidth_, frameHeight_);
    if (placement_.w <= 0 || placement_.h <= 0) {
        return true;
    }
    const int scale =
        route_ == Route::EnlargedTexture && placement_.scale > 1 ? placement_.scale : 1;
    bool created = false;
    if (!EnsureTexture(frameWidth_ * scale, frameHeight_ * scale, &created)) {
        return false;
    }
    // A streaming texture keeps its pixels: only the rows that changed are
    // sent again, whole (a locked area may come back with anything in it).
    if (created || damage_.w > 0) {
        const int top = created ? 0 : damage_.y;
        const int rows = created ? frameHeight_ : damage_.h;
        const SDL_Rect band{0, top * scale, textureWidth_, rows * scale};
        void* target = nullptr;
        int targetPitch = 0;
        if (SDL_LockTexture(texture_, &band, &target, &targetPitch) != 0) {
            SDL_DestroyTexture(texture_);  // made and filled anew next time
            texture_ = nullptr;
            textureWidth_ = textureHeight_ = 0;
            return false;
        }
        ConvertFrame(frame_.data() + static_cast<size_t>(top) * frameWidth_,
                     frameWidth_ * static_cast<int>(sizeof(uint16_t)), frameWidth_, rows, scale,
                     static_cast<uint32_t*>(target), targetPitch);
        SDL_UnlockTexture(texture_);
        ++framesConverted_;
    }
    FillBars(outputWidth, outputHeight);
    const SDL_Rect destination{placement_.x, placement_.y, placement_.w, placement_.h};
    if (SDL_RenderCopy(renderer_, texture_, nullptr, &destination) != 0) {
        return false;
    }
    SDL_RenderPresent(renderer_);
    ++framesShown_;
    return true;
}

}  // namespace platform::sdl
