// The sprite collection: loading the collection file and looking objects up.
#include "sprite/SpriteCollection.h"

#include "sprite/CacheLink.h"
#include "sprite/CollectionFormat.h"
#include "util/Log.h"
#include "util/Stream.h"
#include "util/System.h"

bool SpriteCollection::LoadFromFile(const String& path) {
    FileInStream in(path);
    if (!in.IsOpen()) {
        WriteLog("Can't open file in SpriteCollection::LoadFromFile:" + path);
        return false;
    }
    const bool loaded = LoadFromStream(in, path, GetAppDir());
    // Nothing built by the load refers to the stream: it was parsed into a plain description
    // first, and the sprites are made from that.
    in.Close();
    return loaded;
}

bool SpriteCollection::LoadFromStream(InStream& in, const String& path, const String& folder) {
    // The whole file is parsed before anything is replaced, so a file that
    // is not a collection, or one cut short, leaves the loaded sprites alone.
    CollectionDesc desc;
    switch (ReadCollection(in, &desc)) {
        case CollectionReadResult::Ok:
            return Load(desc, folder);
        case CollectionReadResult::BadHeader:
            WriteLog("Error : Invalid file header in SpriteObj::LoadFromFile:" + path);
            return false;
        case CollectionReadResult::BadVersion:
            WriteLog("Error : Invalid version in SpriteCollection::LoadFromFile:" + path);
            return false;
        case CollectionReadResult::Malformed:
            WriteLog("Error : Invalid file body in SpriteCollection::LoadFromFile:" + path);
            return false;
    }
    // Reached only for a value that is none of the four enumerators.
    return false;
}

// The old objects are destroyed before the new ones are built, so pointers obtained from GetObject
// earlier must not be used after this call.
bool SpriteCollection::Load(const CollectionDesc& desc, const String& folder) {
    Clear();
    objects.reserve(desc.objects.size());
    for (const ObjectDesc& objectDesc : desc.objects) {
        if (objectDesc.present == 0) {
            // The empty slot keeps later indexes equal to their place in the file: with records
            // present, absent, present, the third object is still at index 2 and index 1 gives
            // null.
            objects.push_back(nullptr);
            continue;
        }
        auto object = std::make_unique<SpriteObj>();
        // The cache has to be in place before Load, since animations and layers pass on the cache
        // they hold at the moment they build their children.
        object->SetCache(cache);
        object->Load(objectDesc, folder);
        objects.push_back(std::move(object));
    }
    return true;
}

bool SpriteCollection::SetCache(BitmapCache* newCache) {
    return LinkCache(&cache, newCache, objects);
}

void SpriteCollection::Clear() {
    for (auto& object : objects) {
        if (object != nullptr) {
            object->Clear();
        }
    }
    objects.clear();
}

SpriteObj* SpriteCollection::GetObject(int index) const {
    if (index < 0 || index >= ObjectCount()) {
        return nullptr;
    }
    return objects[index].get();
}

// A linear search that skips empty slots. When two objects share a name, the one with the lower
// index is returned and the other can be reached only by index.
SpriteObj* SpriteCollection::GetObject(const String& objectName) const {
    for (const auto& object : objects) {
        if (object != nullptr && object->Name() == objectName) {
            return object.get();
        }
    }
    return nullptr;
}
