// Surface: an off-screen 16-bit RGB565 picture in memory with bottom-up rows
// (the layout of a bottom-up BMP), its loader for the plain and the packed
// palettised bitmap layouts, and GC, the drawing target the primitives of
// gfx/Draw.h write through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "util/String.h"

class Surface;
struct KeyRunCache;
namespace bmp {
class Source;
}

// The drawing context of one surface. This platform has no device contexts,
// so a GC is only the link to the surface it draws into (not owned).
class GC {
public:
    explicit GC(Surface* target) : surface(target) {}
    Surface* GetSurface() const { return surface; }

    Surface* surface;
};

class Surface {
public:
    Surface();
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // Releases everything, then allocates width x height pixels with
    // stride = 2 x width (contents not initialised). False, with the log line
    // "Error : Create Bitmap failed at Surface::Create", when the size is not
    // positive or the buffer cannot be allocated; the surface is then empty.
    bool Create(int width, int height);

    // Releases everything, then loads a plain 16-bit or a packed palettised
    // bitmap from a game path. The surface has no GC afterwards. On failure
    // logs "Error : Create Bitmap failed at Surface::LoadFromBmp(<path>)" and
    // leaves the surface empty. Damaged or hostile files fail cleanly; a file
    // that is merely short loads with the missing pixels set to 0.
    bool LoadFromBmp(const String& path);
    // The same from bytes in memory; `name` stands for the path in the log line.
    bool LoadFromBmpMemory(const void* bytes, size_t size, const String& name = "memory");

    // Frees the GC and the pixels; width, height and stride become 0.
    void Release();

    // Replaces the GC by a new one drawing into this surface. Never fails on
    // this platform (the result is kept for callers written against it).
    bool CreateGC();
    void ReleaseGC();
    GC* GetGC() const { return gc.get(); }

    int Width() const { return width; }
    int Height() const { return height; }
    int Stride() const { return stride; }  // bytes per row
    // The buffer, bottom row first; null when empty. The non-const form is for
    // writing: it drops what the blitter cached about the old pixels.
    uint8_t* Pixels();
    const uint8_t* Pixels() const { return pixels.get(); }

    // Row y counted from the top (0 <= y < height), width pixels.
    uint16_t* Row(int y);
    const uint16_t* Row(int y) const;

    // The pixel at (x, y), y from the top; requires 0 <= x < width and
    // 0 <= y < height.
    uint16_t PixelAt(int x, int y) const { return Row(y)[x]; }

    // Tells the surface its pixels were written by other means than
    // Pixels()/Row() on a non-const surface.
    void PixelsChanged();

    // Blitter state: the opaque runs of this surface for a colour key,
    // built on first use and dropped whenever the pixels may change.
    KeyRunCache* KeyRuns() const { return keyRuns.get(); }
    void SetKeyRuns(std::unique_ptr<KeyRunCache> runs) const;

private:
    bool Fail(const String& message);
    bool LoadFrom(bmp::Source& source, const String& path);

    std::unique_ptr<uint8_t[]> pixels;
    int stride = 0;
    int width = 0;
    int height = 0;
    std::unique_ptr<GC> gc;
    mutable std::unique_ptr<KeyRunCache> keyRuns;
};
