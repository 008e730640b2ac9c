// SpriteObj: a named sprite object holding named animations, found by index
// (file order) or by name (binary search of a sorted index).
#pragma once

#include <memory>
#include <vector>

#include "sprite/SpriteAnimation.h"
#include "util/String.h"

class BitmapCache;
struct ObjectDesc;

class SpriteObj {
public:
    SpriteObj() = default;
    SpriteObj(const SpriteObj&) = delete;
    SpriteObj& operator=(const SpriteObj&) = delete;

    bool SetCache(BitmapCache* newCache);
    // Empties name, animations and index, giving their bitmaps back.
    void Clear();
    // Replaces the contents by a parsed object record. A later animation
    // whose name is already present is dropped.
    bool Load(const ObjectDesc& desc, const String& folder);

    const String& Name() const { return name; }
    int AnimationCount() const { return static_cast<int>(animations.size()); }
    // Null for an index outside the list.
    SpriteAnimation* GetAnimation(int index) const;
    // Exact match (case matters); null when absent.
    SpriteAnimation* GetAnimation(const String& animationName) const;
    // The name of animation `index`; empty outside the list.
    String AnimationName(int index) const;

    // Takes ownership and appends. False when the name is already present:
    // then nothing is added and the animation is cleared and destroyed.
    bool Add(const String& animationName, std::unique_ptr<SpriteAnimation> animation);

private:
    struct IndexNode {
        String name;
        SpriteAnimation* animation;
    };
    size_t LowerBound(const String& animationName) const;

    String name;
    std::vector<std::unique_ptr<SpriteAnimation>> animations;
    std::vector<String> animationNames;  // parallel to animations
    std::vector<IndexNode> nameIndex;    // ascending String order
    BitmapCache* cache = nullptr;        // not owned
};
