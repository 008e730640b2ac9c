// The bitmap cache and the references that hold its bitmaps.
#include "sprite/BitmapCache.h"

#include <utility>

#include "gfx/Surface.h"

namespace {

// The single-precision value nearest 1/122: the load screen's bar is full
// after 122 bitmaps.
constexpr float kProgressStep = 0.0081967208f;

}  // namespace

// Defined here, where Surface is a complete type, because destroying the unique_ptr to it needs
// the full definition.
BitmapEntry::BitmapEntry() = default;
BitmapEntry::~BitmapEntry() = default;

BitmapCache::BitmapCache() = default;
BitmapCache::~BitmapCache() = default;

// Binary search: nodes before low are less than path, and nodes from high on are not. The result
// is index.size() when every node is less, so callers check the bound and then equality.
size_t BitmapCache::LowerBound(const String& path) const {
    size_t low = 0;
    size_t high = index.size();
    while (low < high) {
        const size_t mid = low + (high - low) / 2;
        if (index[mid].path < path) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return low;
}

BitmapEntry* BitmapCache::Find(const String& path) const {
    const size_t at = LowerBound(path);
    if (at < index.size() && index[at].path == path) {
        // The entry lives on the heap, so this pointer survives inserts and erases that move the
        // other nodes about.
        return index[at].entry.get();
    }
    return nullptr;
}

bool BitmapCache::Acquire(const String& path) {
    if (BitmapEntry* found = Find(path)) {
        ++found->refCount;
        return true;
    }
    auto entry = std::make_unique<BitmapEntry>();
    entry->refCount = 1;
    // Kept because the entry is moved into the index before its surface is loaded.
    BitmapEntry* added = entry.get();
    const size_t at = LowerBound(path);
    index.insert(index.begin() + static_cast<std::ptrdiff_t>(at),
                 IndexNode{path, std::move(entry)});

    if (progressListener != nullptr) {
        // The new node is already counted, so the 61st entry reports about 0.5. More than 122
        // entries give a value above 1.
        progressListener->Progress(static_cast<float>(index.size()) * kProgressStep);
    }
    // A failed load keeps the entry with an empty surface: the loader has
    // logged it, and later pictures naming the same file share the failure.
    auto surface = std::make_unique<Surface>();
    if (!surface->LoadFromBmp(path)) {
        return false;
    }
    added->surface = std::move(surface);
    return true;
}

bool BitmapCache::Release(const String& path) {
    const size_t at = LowerBound(path);
    if (at >= index.size() || !(index[at].path == path)) {
        return false;
    }
    BitmapEntry& entry = *index[at].entry;
    // The last reference destroys the entry and its surface, and pointers to either become
    // invalid.
    if (entry.refCount < 2) {
        index.erase(index.begin() + static_cast<std::ptrdiff_t>(at));
    } else {
        --entry.refCount;
    }
    return true;
}

bool BitmapRef::Acquire(const String& newPath) {
    // The old bitmap goes first, so a failed acquire afterwards leaves the ref empty. Acquiring an
    // equal path again as its only holder frees the bitmap and reads it anew.
    if (held != 0 && !Release()) {
        return false;
    }
    if (cache == nullptr) {
        return false;
    }
    if (!cache->Acquire(newPath)) {
        return false;
    }
    entry = cache->Find(newPath);
    path = newPath;
    held = 1;
    return true;
}

bool BitmapRef::Release() {
    if (held == 0) {
        return true;
    }
    if (cache == nullptr) {
        return false;
    }
    // The stored path is the key for this call, so it is cleared only after success; on failure
    // the ref still holds its bitmap.
    if (!cache->Release(path)) {
        return false;
    }
    entry = nullptr;
    path.Clear();
    held = 0;
    return true;
}

Surface* BitmapRef::GetSurface() const {
    if (held == 0 || entry == nullptr) {
        return nullptr;
    }
    // Can be null while IsHeld is true: a path whose first load failed is found in the cache with
    // an empty surface.
    return entry->surface.get();
}
