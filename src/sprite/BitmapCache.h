// The reference-counted bitmap cache: one Surface per distinct full path,
// shared by every picture that names it, with a sorted index of the paths.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "util/String.h"

class Surface;

// Told how far a long load has got. The cache calls it just before it reads
// a new bitmap, with (entries now in the cache) / 122.
class ProgressListener {
public:
    virtual ~ProgressListener() = default;
    virtual void Progress(float fraction) = 0;
};

// One cached bitmap. The surface is owned by the entry; it is null when the
// bitmap could not be loaded (the entry stays, so the failure is not retried).
struct BitmapEntry {
    BitmapEntry();
    ~BitmapEntry();
    BitmapEntry(const BitmapEntry&) = delete;
    BitmapEntry& operator=(const BitmapEntry&) = delete;

    int32_t refCount = 0;
    std::unique_ptr<Surface> surface;
};

class BitmapCache {
public:
    BitmapCache();
    virtual ~BitmapCache();
    BitmapCache(const BitmapCache&) = delete;
    BitmapCache& operator=(const BitmapCache&) = delete;

    // Takes one reference to the bitmap at the full path, loading it on first
    // use. False when that first load failed; later calls for the same path
    // then return true (the empty entry is found).
    bool Acquire(const String& path);
    // Gives one reference back; the last one frees the bitmap. False when the
    // path is not cached.
    bool Release(const String& path);
    // The entry for a full path, or null. Valid until its last Release.
    BitmapEntry* Find(const String& path) const;
    int Count() const { return static_cast<int>(index.size()); }

    // Not owned; null for none.
    void SetProgressListener(ProgressListener* listener) { progressListener = listener; }
    ProgressListener* GetProgressListener() const { return progressListener; }

private:
    struct IndexNode {
        String path;
        std::unique_ptr<BitmapEntry> entry;
    };
    // Position of the first node whose path is not less than path.
    size_t LowerBound(const String& path) const;

    std::vector<IndexNode> index;  // ascending String order
    ProgressListener* progressListener = nullptr;
};

// A handle on one cached bitmap. Destroying a ref does not give its reference
// back, because at shut-down the cache may already be gone: call Release
// while the cache lives.
class BitmapRef {
public:
    BitmapRef() = default;
    explicit BitmapRef(BitmapCache* source) : cache(source) {}

    // Holds the bitmap at the full path, releasing any bitmap held before
    // (false when that release fails or there is no cache).
    bool Acquire(const String& path);
    // True when nothing is held afterwards.
    bool Release();

    // The held surface; null when nothing is held or the load failed.
    Surface* GetSurface() const;
    bool IsHeld() const { return held != 0; }
    const String& Path() const { return path; }
    BitmapCache* GetCache() const { return cache; }
    void SetCache(BitmapCache* newCache) { cache = newCache; }

private:
    BitmapCache* cache = nullptr;  // not owned
    int32_t held = 0;
    BitmapEntry* entry = nullptr;  // valid only while held
    String path;
};
