// Effect and small-object generators of the gameplay art: engine flames,
// explosions and sparks, the fiery shock ring of the bomb, the shots of
// both sides, item capsules and the invisible gun points.
#pragma once

#include <map>
#include <string>

#include "art/Art.h"
#include "art/Image.h"

struct FxParams {
    std::map<std::string, double> number;
    std::map<std::string, std::string> text;

    double Num(const char* key, double fallback) const {
        auto it = number.find(key);
        return it == number.end() ? fallback : it->second;
    }
    int Int(const char* key, int fallback) const { return int(Num(key, fallback)); }
    uint32_t Colour(const char* key, uint32_t fallback) const {
        return uint32_t(Num(key, double(fallback))) & 0xFFFFFF;
    }
    std::string Text(const char* key, const std::string& fallback) const {
        auto it = text.find(key);
        return it == text.end() ? fallback : it->second;
    }
};

bool IsFxGenerator(const std::string& generator);
bool MakeFxPicture(const ArtContext& ctx, const std::string& generator, const FxParams& p,
                   Image* out, std::string* error);
