// The whole Data build: fonts, company logo, every declared picture packed
// into sheets, and the sprite collection, written into the game's Data
// folder. The same sources always give the same bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "manifest/Manifest.h"

// Writes one file into the Data folder as the compiler's own (a plain name
// in it, its bytes): listed in the stamp, left alone when unchanged.
using DataFileWriter = std::function<bool(const std::string& name,
                                          const std::vector<uint8_t>& bytes, std::string* error)>;

struct BuildOptions {
    std::string assetsDir;  // the assets/ folder (native path)
    std::string dataDir;    // the Data folder to write (native path)
    std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string boldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::string previewDir;  // when set, every written bitmap also goes there as PNG
    std::string stampPath;   // when set, lists the files written (and old ones are removed)
    std::string soundCache;  // when set, the folder that keeps rendered sounds between builds
    bool quiet = false;
    // Files made by playing the built game (the attract demos), which the
    // compiler itself cannot make: called once every other file is in the
    // Data folder, with the writer of the Data folder. Empty: none.
    std::function<bool(const DataFileWriter& write, std::string* error)> madeByPlay;
};

// Files the game itself writes into Data; the compiler never touches them.
bool IsGameOwnedFile(const std::string& name);

// The number of stages the stage data defines; the level selection offers
// one item per stage.
int CountStages(const std::string& assetsDir);

// The variables every manifest sees.
ManifestVars StandardVars(const std::string& assetsDir);

bool BuildData(const BuildOptions& options, std::string* error);

// The bytes of a collection file.
bool CollectionBytes(const CollectionDesc& desc, std::vector<uint8_t>* bytes);

// Compiles a manifest that uses only raw picture records (such as the text
// `zdc dump` prints) into collection bytes.
bool CompileRawManifest(const std::string& text, const std::string& name,
                        std::vector<uint8_t>* bytes, std::string* error);
