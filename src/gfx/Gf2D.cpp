// The display: back buffer creation and release, clearing, drawing through
// the primitives, and presentation to the platform frame buffer.
#include "gfx/Gf2D.h"

#include <algorithm>
#include <cstring>

#include "gfx/Draw.h"
#include "util/Log.h"

// Releases first, so it can be called again on a live display. The fail helper logs and then
// releases, which clears a window already set, and Present tests that window before it copies.
bool Gf2D::Create(platform::Window newWindow, int doubling) {
    Release();
    auto fail = [this](const char* message) {
        WriteLog(message);
        Release();
        return false;
    };
    if (newWindow == nullptr) {
        return fail("Error : GetDC failed at Gf2D::Create");
    }
    windowDC = newWindow;
    window = newWindow;
    platform::ClientRect client = platform::GetClientRect(window);
    pixelDoubling = doubling;
    int width = client.right - client.left;
    int height = client.bottom - client.top;
    if (pixelDoubling) {
        // An odd size loses its last pixel: a client 641 wide gives a buffer of 320, which Present
        // doubles to 640 columns.
        width >>= 1;
        height >>= 1;
    }
    if (!backBuffer.Create(width, height)) {
        return fail("Error : Create back buffer failed at Gf2D::Create");
    }
    if (!backBuffer.CreateGC()) {
        return fail("Error : Create back buffer GC failed at Gf2D::Create");
    }
    return true;
}

// Leaves pixelDoubling and properties as they were; Create sets the first again, but not the
// second.
bool Gf2D::Release() {
    backBuffer.Release();
    window = nullptr;
    windowDC = nullptr;
    return true;
}

bool Gf2D::Clear() {
    uint8_t* pixels = backBuffer.Pixels();
    if (pixels != nullptr) {
        // Stride times height takes in the row padding too, and the cast makes the product a
        // size_t before it can overflow an int.
        std::memset(pixels, 0, static_cast<size_t>(backBuffer.Stride()) * backBuffer.Height());
    }
    return true;
}

// Copies screen line by line, column by column, to the frame buffer at
// line x cbyPitch + column x cbxPitch. The area copied is the client area,
// kept within the back buffer (scaled by the doubling) and the frame buffer.
bool Gf2D::Present() {
    const Surface& source = backBuffer;
    if (window == nullptr || source.Pixels() == nullptr) {
        return true;
    }
    // The client area is read afresh for each frame, so a window that has grown since Create is
    // still limited by the back buffer in the minimums below.
    platform::ClientRect client = platform::GetClientRect(window);
    int scale = pixelDoubling ? 2 : 1;
    int64_t w = std::min<int64_t>(
        {client.right - client.left, int64_t{source.Width()} * scale, int64_t{properties.cxWidth}});
    int64_t h = std::min<int64_t>({client.bottom - client.top, int64_t{source.Height()} * scale,
                                   int64_t{properties.cyHeight}});
    uint8_t* frame = static_cast<uint8_t*>(platform::BeginDraw());
    // Without a frame buffer the method leaves before EndDraw, which is called only after a
    // BeginDraw that gave a pointer.
    if (frame == nullptr) {
        return true;
    }
    const int64_t xPitch = properties.cbxPitch;
    const int64_t yPitch = properties.cbyPitch;
    for (int64_t r = 0; r < h; ++r) {
        const uint16_t* line = source.Row(static_cast<int>(r / scale));
        uint8_t* out = frame + r * yPitch;
        // A whole line can be copied at once only when frame pixels are adjacent and none is
        // doubled. Otherwise each pixel is placed by itself, so xPitch may be larger than a line,
        // as on a frame buffer stored column by column.
        if (xPitch == 2 && scale == 1) {
            std::memcpy(out, line, static_cast<size_t>(w) * 2);
            continue;
        }
        for (int64_t c = 0; c < w; ++c) {
            std::memcpy(out + c * xPitch, &line[c / scale], 2);
        }
    }
    platform::EndDraw();
    return true;
}

bool Gf2D::Draw(const Surface& source, int x, int y, int useKey, Color key, int useAlpha,
                float alpha) {
    return DrawPart(source, 0, 0, source.Width(), source.Height(), x, y, useKey, key, useAlpha,
                    alpha);
}

bool Gf2D::DrawPart(const Surface& source, int sx, int sy, int sw, int sh, int dx, int dy,
                    int useKey, Color key, int useAlpha, float alpha) {
    return Blit(backBuffer.GetGC(), source, sx, sy, sw, sh, dx, dy, useKey, key, useAlpha, alpha);
}

bool Gf2D::DrawRect(int left, int top, int right, int bottom, Color color) {
    // The leading :: is needed because the member of the same name hides the free function; the
    // same holds for FillRect.
    return ::DrawRect(backBuffer.GetGC(), left, top, right, bottom, color);
}

bool Gf2D::FillRect(int left, int top, int right, int bottom, Color color) {
    return ::FillRect(backBuffer.GetGC(), left, top, right, bottom, color);
}
