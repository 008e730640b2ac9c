// The sounds of the Data build: every score in assets/sounds becomes the
// wave file it names. The same sources always give the same bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "synth/Synth.h"

// Takes one finished file (its name in the Data folder and its bytes);
// returns false and sets *error when it cannot be written.
using SoundFileWriter = std::function<bool(const std::string& name,
                                           const std::vector<uint8_t>& bytes, std::string* error)>;

// Compiles one score file into the bytes of its wave file; *name is the
// file it names. Figures may be null.
bool CompileScore(const std::string& scorePath, std::string* name, std::vector<uint8_t>* bytes,
                  SoundFigures* figures, std::string* error);

// Compiles assets/sounds/*.score, in name order, and hands each file to
// `write`. A missing sounds folder builds nothing; two scores naming the
// same file are an error. With a cache folder, a sound whose score, patch
// files and compiler are unchanged since it was last rendered there is
// taken from the folder instead of being rendered again (minutes of music
// take seconds to render, and every build compiles the Data); a cache that
// cannot be read or written only costs the rendering.
bool BuildSounds(const std::string& assetsDir, const SoundFileWriter& write, std::string* error,
                 const std::string& cacheDir = std::string());
