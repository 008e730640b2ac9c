// The rectangle primitives: outline, fill and whole-surface fill.
#include <algorithm>

#include "gfx/Draw.h"

namespace {

// Null stands for a missing gc, a gc with no surface and a surface with no pixels alike; DrawRect,
// FillRect and FillAll take it as nothing to draw and still return true.
Surface* TargetOf(GC* gc) {
    if (gc == nullptr || gc->surface == nullptr) {
        return nullptr;
    }
    const Surface* target = gc->surface;
    return target->Pixels() != nullptr ? gc->surface : nullptr;
}

}  // namespace

bool DrawRect(GC* gc, int left, int top, int right, int bottom, Color color) {
    Surface* target = TargetOf(gc);
    if (target == nullptr) {
        return true;
    }
    int w = target->Width();
    int h = target->Height();
    uint16_t pixel = color.ToPixel();
    // The part of [from, to] inside [0, size).
    auto span = [](int from, int to, int size, int* first, int* last) {
        *first = std::max(from, 0);
        *last = std::min(to, size - 1);
        // Both ends are inclusive: from -3 to 5 with size 4 gives 0..3. A range wholly outside, or
        // one with from > to, ends up with first > last and is refused.
        return *first <= *last;
    };
    int first, last;
    if (span(left, right, w, &first, &last)) {
        // Only the columns were clipped, so an edge row off the surface is dropped, not moved to
        // the border. With top == bottom the row is simply stored twice.
        for (int y : {top, bottom}) {
            if (y >= 0 && y < h) {
                std::fill(target->Row(y) + first, target->Row(y) + last + 1, pixel);
            }
        }
    }
    if (span(top, bottom, h, &first, &last)) {
        for (int x : {left, right}) {
            if (x >= 0 && x < w) {
                for (int y = first; y <= last; ++y) {
                    target->Row(y)[x] = pixel;
                }
            }
        }
    }
    return true;
}

bool FillRect(GC* gc, int left, int top, int right, int bottom, Color color) {
    Surface* target = TargetOf(gc);
    if (target == nullptr) {
        return true;
    }
    int x0 = std::max(left, 0);
    int x1 = std::min(right, target->Width() - 1);
    int y0 = std::max(top, 0);
    int y1 = std::min(bottom, target->Height() - 1);
    if (x0 > x1 || y0 > y1) {
        return true;
    }
    uint16_t pixel = color.ToPixel();
    // Rows lie bottom-up in memory, so counting y down walks the addresses upwards; the pixels
    // come out the same in either order.
    for (int y = y1; y >= y0; --y) {
        uint16_t* row = target->Row(y);
        std::fill(row + x0, row + x1 + 1, pixel);
    }
    return true;
}

bool FillAll(GC* gc, Color color) {
    Surface* target = TargetOf(gc);
    if (target == nullptr) {
        return true;
    }
    return FillRect(gc, 0, 0, target->Width() - 1, target->Height() - 1, color);
}
