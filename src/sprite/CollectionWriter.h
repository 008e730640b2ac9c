// Writes a sprite collection file from its plain description
// (CollectionFormat.h); SpriteCollection::LoadFromFile reads it back.
#pragma once

#include "sprite/CollectionFormat.h"
#include "util/String.h"

class OutStream;

// Writes header and body. False when a write falls short.
bool WriteCollection(OutStream& out, const CollectionDesc& desc);
// Writes the file named by a game path, replacing it only when everything
// was written.
bool WriteCollectionFile(const String& path, const CollectionDesc& desc);
