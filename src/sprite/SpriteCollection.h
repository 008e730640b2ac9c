// SpriteCollection: every sprite object of the game, loaded once from the
// collection file and then only looked up. Objects and animations stay at
// their addresses until the collection is cleared or destroyed, so callers
// keep plain pointers to them.
#pragma once

#include <memory>
#include <vector>

#include "sprite/SpriteObj.h"
#include "util/String.h"

class BitmapCache;
class InStream;
struct CollectionDesc;

class SpriteCollection {
public:
    SpriteCollection() = default;
    SpriteCollection(const SpriteCollection&) = delete;
    SpriteCollection& operator=(const SpriteCollection&) = delete;

    // Loads the collection file at a full game path; bitmap names in it are
    // relative to the program folder. Logs and returns false when the file
    // cannot be opened, its header or version is wrong, or its body is cut
    // short or malformed; in all those cases the collection is left as it
    // was. Pictures whose bitmap fails to load do not fail the load.
    bool LoadFromFile(const String& path);
    // The same on any stream; `path` only names the source in log lines and
    // bitmap names are relative to `folder` (which ends in a separator).
    bool LoadFromStream(InStream& in, const String& path, const String& folder);
    // Replaces the contents by an already parsed collection.
    bool Load(const CollectionDesc& desc, const String& folder);

    // The first non-null cache is kept and handed to every object.
    bool SetCache(BitmapCache* newCache);
    BitmapCache* GetCache() const { return cache; }
    // Destroys every object, giving their bitmaps back; the cache stays.
    void Clear();

    int ObjectCount() const { return static_cast<int>(objects.size()); }
    // Null for an index outside the list or an empty slot.
    SpriteObj* GetObject(int index) const;
    // The first object with exactly this name (case matters), or null.
    SpriteObj* GetObject(const String& objectName) const;

private:
    std::vector<std::unique_ptr<SpriteObj>> objects;  // entries may be null
    BitmapCache* cache = nullptr;                     // not owned
};
