// How every level of a sprite collection takes its bitmap cache: the first
// non-null cache is kept and handed down to the parts that exist. Internal
// to the sprite classes.
#pragma once

#include <memory>
#include <vector>

class BitmapCache;

// Sets *cache to newCache unless a cache is set already, and hands the
// cache to every non-null part. False only when neither is set. The parts
// keep the cache they were first given, as this level does.
template <typename Part>
bool LinkCache(BitmapCache** cache, BitmapCache* newCache,
               const std::vector<std::unique_ptr<Part>>& parts) {
    if (*cache != nullptr) {
        return true;
    }
    if (newCache == nullptr) {
        return false;
    }
    *cache = newCache;
    for (const std::unique_ptr<Part>& part : parts) {
        if (part != nullptr) {
            part->SetCache(*cache);
        }
    }
    return true;
}
