// Writes a stage file from its plain description (StageFormat.h);
// ReadStages reads it back to the same description.
#pragma once

#include "game/StageFormat.h"
#include "util/String.h"

class OutStream;

// Writes both slot lists. A slot whose present flag is 0 is written as the
// flag alone. False when a write falls short or a template has more than
// 8 gun layers (a ship keeps no more, so the file would not read back).
bool WriteStages(OutStream& out, const StageFileDesc& desc);
// Writes the file named by a game path, replacing it only when everything
// was written.
bool WriteStageFile(const String& path, const StageFileDesc& desc);
