// Blit: clipping, the choice of row loop for each mode, and keyed copies by
// the source's cached opaque runs.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "gfx/BlitRows.h"
#include "gfx/Draw.h"
#include "gfx/KeyRuns.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The opacity as 0..64: alpha x 64 truncated; out-of-range and NaN
// opacities are held to the ends of the range.
int OpacityOf(float alpha) {
    float scaled = alpha * 64.0f;
    if (!(scaled > 0.0f)) {
        return 0;
    }
    if (scaled >= 64.0f) {
        return 64;
    }
    return static_cast<int>(scaled);
}

// Copies n pixels; source and target do not overlap. Short runs are the
// common case in keyed sprites, so they are copied in a few overlapping
// moves instead of a call to memcpy.
inline void CopyPixels(const uint16_t* s, uint16_t* d, int n) {
#if defined(__SSE2__)
    if (n >= 8) {
        int i = 0;
        for (; i + 8 < n; i += 8) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 8),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 8)));
        return;
    }
#endif
    if (n >= 4) {
        uint64_t head, tail;
        std::memcpy(&head, s, 8);
        std::memcpy(&tail, s + n - 4, 8);
        std::memcpy(d, &head, 8);
        std::memcpy(d + n - 4, &tail, 8);
    } else if (n >= 2) {
        uint32_t head, tail;
        std::memcpy(&head, s, 4);
        std::memcpy(&tail, s + n - 2, 4);
        std::memcpy(d, &head, 4);
        std::memcpy(d + n - 2, &tail, 4);
    } else if (n == 1) {
        d[0] = s[0];
    }
}

// The part of the blit left after clipping: sw x sh pixels from (sx, sy)
// of the source to (dx, dy) of the target, all inside both.
struct Area {
    int sx, sy, sw, sh, dx, dy;
};

// Clips to the target as the game always has, and to the source as well so
// a rectangle reaching past the source reads nothing outside it.
bool Clip(int64_t sx, int64_t sy, int64_t sw, int64_t sh, int64_t dx, int64_t dy, int sourceW,
          int sourceH, int targetW, int targetH, Area* area) {
    if (sx < 0) {
        sw += sx;
        dx -= sx;
        sx = 0;
    }
    if (sy < 0) {
        sh += sy;
        dy -= sy;
        sy = 0;
    }
    sw = std::min<int64_t>(sw, sourceW - sx);
    sh = std::min<int64_t>(sh, sourceH - sy);
    if (dx < 0) {
        sw += dx;
        sx -= dx;
        dx = 0;
    }
    if (dy < 0) {
        sh += dy;
        sy -= dy;
        dy = 0;
    }
    sw = std::min<int64_t>(sw, targetW - dx);
    sh = std::min<int64_t>(sh, targetH - dy);
    if (sw <= 0 || sh <= 0) {
        return false;
    }
    *area = Area{static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(sw),
                 static_cast<int>(sh), static_cast<int>(dx), static_cast<int>(dy)};
    return true;
}

// Keyed copy through the source's opaque runs.
void KeyedByRuns(const Surface& source, Surface& target, const Area& a, uint16_t key) {
    KeyRunCache* cache = source.KeyRuns();
    if (cache == nullptr) {
        source.SetKeyRuns(std::make_unique<KeyRunCache>());
        cache = source.KeyRuns();
    }
    const KeyRunTable& table = cache->For(source, key);
    int left = a.sx;
    int right = a.sx + a.sw;
    for (int j = 0; j < a.sh; ++j) {
        int y = a.sy + j;
        const uint16_t* s = source.Row(y);
        uint16_t* d = target.Row(a.dy + j) + (a.dx - a.sx);
        uint32_t end = table.rowStart[y + 1];
        for (uint32_t r = table.FirstRunEndingAfter(y, left); r < end; ++r) {
            const KeyRun& run = table.runs[r];
            if (run.x >= right) {
                break;
            }
            int from = std::max(run.x, left);
            int to = std::min(run.x + run.length, right);
            CopyPixels(s + from, d + from, to - from);
        }
    }
}

}  // namespace

bool Blit(GC* gc, const Surface& source, int sx, int sy, int sw, int sh, int dx, int dy, int useKey,
          Color key, int useAlpha, float alpha) {
    if (gc == nullptr || gc->surface == nullptr) {
        return true;
    }
    Surface& target = *gc->surface;
    const Surface& constTarget = target;
    if (constTarget.Pixels() == nullptr || source.Pixels() == nullptr) {
        return true;
    }
    Area area;
    if (!Clip(sx, sy, sw, sh, dx, dy, source.Width(), source.Height(), target.Width(),
              target.Height(), &area)) {
        return true;
    }
    int a = useAlpha ? OpacityOf(alpha) : 64;
    if (useAlpha && a == 0) {
        return true;
    }
    if (a == 64) {
        useAlpha = 0;  // Blend(s, d, 64) is s
    }
    uint16_t keyPixel = key.ToPixel();

    // A blit within one surface reads a copy of the source rectangle, so
    // the result does not depend on the order the rows are written in.
    std::vector<uint16_t> copy;
    const uint16_t* rows = nullptr;
    ptrdiff_t rowStep = 0;
    if (&source == &target) {
        copy.resize(static_cast<size_t>(area.sw) * area.sh);
        for (int j = 0; j < area.sh; ++j) {
            std::memcpy(&copy[static_cast<size_t>(j) * area.sw], source.Row(area.sy + j) + area.sx,
                        static_cast<size_t>(area.sw) * 2);
        }
        rows = copy.data();
        rowStep = area.sw;
    } else if (useKey && !useAlpha) {
        KeyedByRuns(source, target, area, keyPixel);
        return true;
    }

    for (int j = 0; j < area.sh; ++j) {
        const uint16_t* s =
            rows != nullptr ? rows + j * rowStep : source.Row(area.sy + j) + area.sx;
        uint16_t* d = target.Row(area.dy + j) + area.dx;
        if (useAlpha) {
            if (useKey) {
                blit::KeyBlendRow(s, d, area.sw, keyPixel, a);
            } else {
                blit::BlendRow(s, d, area.sw, a);
            }
        } else if (useKey) {
            blit::KeyRow(s, d, area.sw, keyPixel);
        } else {
            blit::CopyRow(s, d, area.sw);
        }
    }
    return true;
}
