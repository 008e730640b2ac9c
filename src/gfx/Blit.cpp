// Blit: clipping, the choice of row loop for each mode, and keyed copies by
// the source's cached opaque runs.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "gfx/BlitRows.h"
#include "gfx/BlitSimd.h"
#include "gfx/Draw.h"
#include "gfx/KeyRuns.h"

namespace {

// Keyed blits at least this wide copy the source's opaque runs; narrower
// ones (sprites) compare and select sixteen pixels at a time, which costs
// less than looking up their few short runs.
constexpr int kRunsFrom = 64;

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

// The part of the blit left after clipping: sw x sh pixels from (sx, sy)
// of the source to (dx, dy) of the target, all inside both.
struct Area {
    int sx, sy, sw, sh, dx, dy;
};

// Clips one axis: `length` pixels from `s` in the source to `d` in the
// target, to the target as the game always has, and to the source as well
// so a rectangle reaching past the source reads nothing outside it.
// Inline: it runs twice for every blit.
inline void ClipAxis(int64_t* s, int64_t* length, int64_t* d, int sourceLength, int targetLength) {
    if (*s < 0) {
        *length += *s;
        *d -= *s;
        *s = 0;
    }
    *length = std::min<int64_t>(*length, sourceLength - *s);
    if (*d < 0) {
        *length += *d;
        *s -= *d;
        *d = 0;
    }
    *length = std::min<int64_t>(*length, targetLength - *d);
}

// Clips both axes; false when nothing is left to copy.
bool Clip(int64_t sx, int64_t sy, int64_t sw, int64_t sh, int64_t dx, int64_t dy, int sourceW,
          int sourceH, int targetW, int targetH, Area* area) {
    ClipAxis(&sx, &sw, &dx, sourceW, targetW);
    ClipAxis(&sy, &sh, &dy, sourceH, targetH);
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
    if (table.opaque) {
        blit::Copy(blit::Area{source.Row(a.sy) + a.sx, -source.Stride() / 2,
                              target.Row(a.dy) + a.dx, -target.Stride() / 2, a.sw, a.sh});
        return;
    }
    int left = a.sx;
    int right = a.sx + a.sw;
    // Rows from the top: one row down is one stride back in memory.
    const uint16_t* s = source.Row(a.sy);
    uint16_t* d = target.Row(a.dy) + (a.dx - a.sx);
    ptrdiff_t sPitch = -source.Stride() / 2;
    ptrdiff_t dPitch = -target.Stride() / 2;
    for (int j = 0; j < a.sh; ++j, s += sPitch, d += dPitch) {
        int y = a.sy + j;
        uint32_t end = table.rowStart[y + 1];
        for (uint32_t r = table.FirstRunEndingAfter(y, left); r < end; ++r) {
            const KeyRun& run = table.runs[r];
            if (run.x >= right) {
                break;
            }
            int from = std::max(run.x, left);
            int to = std::min(run.x + run.length, right);
            int n = to - from;
            if (n >= 128) {
                std::memcpy(d + from, s + from, static_cast<size_t>(n) * 2);
            } else {
                blit::CopyInline(s + from, d + from, n);
            }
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
    blit::Area rows{source.Row(area.sy) + area.sx,
                    -source.Stride() / 2,
                    target.Row(area.dy) + area.dx,
                    -target.Stride() / 2,
                    area.sw,
                    area.sh};
    if (&source == &target) {
        copy.resize(static_cast<size_t>(area.sw) * area.sh);
        for (int j = 0; j < area.sh; ++j) {
            std::memcpy(&copy[static_cast<size_t>(j) * area.sw], rows.s + j * rows.sPitch,
                        static_cast<size_t>(area.sw) * 2);
        }
        rows.s = copy.data();
        rows.sPitch = area.sw;
    } else if (useKey && !useAlpha && area.sw >= kRunsFrom) {
        KeyedByRuns(source, target, area, keyPixel);
        return true;
    }
    if (useAlpha) {
        if (useKey) {
            blit::KeyBlend(rows, keyPixel, a);
        } else {
            blit::Blend(rows, a);
        }
    } else if (useKey) {
        blit::Key(rows, keyPixel);
    } else {
        blit::Copy(rows);
    }
    return true;
}
