// Sprite objects: named animations in file order with a sorted name index.
#include "sprite/SpriteObj.h"

#include "sprite/CacheLink.h"
#include "sprite/CollectionFormat.h"

// Keeps animations in file order beside a list of names sorted for binary search, whose entries
// point at the same animations. Load empties the object, then builds and adds one animation per
// record, handing each the cache before it loads. LowerBound serves both the lookup by name and
// the placing of a new entry.
bool SpriteObj::SetCache(BitmapCache* newCache) {
    return LinkCache(&cache, newCache, animations);
}

void SpriteObj::Clear() {
    for (auto& animation : animations) {
        animation->Clear();
    }
    name.Clear();
    nameIndex.clear();
    animationNames.clear();
    animations.clear();
}

bool SpriteObj::Load(const ObjectDesc& desc, const String& folder) {
    Clear();
    name = desc.name;
    for (const AnimationDesc& animationDesc : desc.animations) {
        auto animation = std::make_unique<SpriteAnimation>();
        animation->SetCache(cache);
        animation->Load(animationDesc, folder);
        Add(animationDesc.name, std::move(animation));
    }
    return true;
}

// Returns the first index whose name is not less than the given one, or the size when all are
// less. For D among A, C, E: mid 1 moves low to 2, mid 2 moves high to 2, and 2 is returned.
size_t SpriteObj::LowerBound(const String& animationName) const {
    size_t low = 0;
    size_t high = nameIndex.size();
    while (low < high) {
        const size_t mid = low + (high - low) / 2;
        if (nameIndex[mid].name < animationName) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return low;
}

SpriteAnimation* SpriteObj::GetAnimation(int index) const {
    if (index < 0 || index >= AnimationCount()) {
        return nullptr;
    }
    return animations[index].get();
}

SpriteAnimation* SpriteObj::GetAnimation(const String& animationName) const {
    const size_t at = LowerBound(animationName);
    if (at < nameIndex.size() && nameIndex[at].name == animationName) {
        return nameIndex[at].animation;
    }
    return nullptr;
}

String SpriteObj::AnimationName(int index) const {
    if (index < 0 || index >= AnimationCount()) {
        return String();
    }
    return animationNames[index];
}

bool SpriteObj::Add(const String& animationName, std::unique_ptr<SpriteAnimation> animation) {
    if (animation == nullptr) {
        return false;
    }
    const size_t at = LowerBound(animationName);
    if (at < nameIndex.size() && nameIndex[at].name == animationName) {
        animation->Clear();
        return false;
    }
    // The raw pointer must be taken before the move below empties `animation`. It stays valid when
    // the vectors grow, since only the unique_ptr is moved.
    nameIndex.insert(nameIndex.begin() + static_cast<std::ptrdiff_t>(at),
                     IndexNode{animationName, animation.get()});
    animationNames.push_back(animationName);
    animations.push_back(std::move(animation));
    return true;
}
