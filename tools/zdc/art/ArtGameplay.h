// The generators of the gameplay art: ship hulls (player, enemies,
// bosses) in any pose, engine flames, explosions and sparks, the shots,
// the bomb's shock wave and the item capsules. Every generator is
// deterministic: the same parameters give the same pixels.
#pragma once

#include <string>

#include "art/Art.h"
#include "art/ArtHull.h"
#include "manifest/Manifest.h"

// True when the generator name is one of the gameplay generators below.
bool IsGameplayGenerator(const std::string& generator);
// Makes the picture of an `art` declaration with a gameplay generator.
bool MakeGameplayPicture(const ArtContext& ctx, const PictureDecl& decl, Image* out,
                         std::string* error);

// The hull of a named design; false when there is none of that name.
bool MakeHullDesign(const std::string& name, Hull* hull);
