// Surface memory, creation, release and the GC. Bitmap loading lives in
// BmpLoad.cpp.
#include "gfx/Surface.h"

#include <new>

#include "gfx/KeyRuns.h"
#include "util/Log.h"

// Defined here, as is the destructor, because the header only forward-declares KeyRunCache and
// unique_ptr needs the complete type to delete it.
Surface::Surface() = default;

Surface::~Surface() {
    Release();
}

bool Surface::Fail(const String& message) {
    WriteLog(message);
    Release();
    return false;
}

bool Surface::Create(int newWidth, int newHeight) {
    // Even a rejected size loses the old pixels and GC, so GC pointers taken earlier dangle.
    Release();
    // 2 x width x height must stay a valid int so strides and offsets can't wrap.
    if (newWidth <= 0 || newHeight <= 0 ||
        static_cast<int64_t>(newWidth) * newHeight > INT32_MAX / 2) {
        return Fail("Error : Create Bitmap failed at Surface::Create");
    }
    size_t bytes = static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight) * 2;
    pixels.reset(new (std::nothrow) uint8_t[bytes]);
    if (!pixels) {
        return Fail("Error : Create Bitmap failed at Surface::Create");
    }
    // Set only once the buffer exists, so a nonzero width implies pixels to draw on.
    stride = newWidth * 2;
    width = newWidth;
    height = newHeight;
    return true;
}

void Surface::Release() {
    ReleaseGC();
    pixels.reset();
    keyRuns.reset();
    stride = 0;
    width = 0;
    height = 0;
}

bool Surface::CreateGC() {
    ReleaseGC();
    gc = std::make_unique<GC>(this);
    return true;
}

void Surface::ReleaseGC() {
    gc.reset();
}

uint8_t* Surface::Pixels() {
    // Runs are dropped at this call, not at each write: after writing through a kept pointer, call
    // PixelsChanged again.
    PixelsChanged();
    return pixels.get();
}

uint16_t* Surface::Row(int y) {
    PixelsChanged();
    // Rows are stored bottom-up: with height 320 and stride 480, y = 0 starts at byte 153120 and y
    // = 319 at 0.
    return reinterpret_cast<uint16_t*>(pixels.get() +
                                       static_cast<ptrdiff_t>(height - 1 - y) * stride);
}

const uint16_t* Surface::Row(int y) const {
    return reinterpret_cast<const uint16_t*>(pixels.get() +
                                             static_cast<ptrdiff_t>(height - 1 - y) * stride);
}

void Surface::PixelsChanged() {
    if (keyRuns) {
        keyRuns.reset();
    }
}

void Surface::SetKeyRuns(std::unique_ptr<KeyRunCache> runs) const {
    // Allowed in a const method because keyRuns is mutable; any previous cache is freed.
    keyRuns = std::move(runs);
}
