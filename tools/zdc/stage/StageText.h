// The stage text: the form of "Data\Game.stg" that a designer edits
// (assets/stages/*.zst) and that `zdc dump` prints. It names enemy
// templates, places them on each stage's schedule (waves, formations as
// parameterised macros, repeat blocks) and compiles to the plain stage
// description of game/StageFormat.h, which the game's writer turns into
// bytes. The language is described in assets/README.md.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/StageFormat.h"

// Parses stage text (and the files it includes, found relative to baseDir)
// into *out. False with *error set to "file:line: message".
bool ParseStageText(const std::string& text, const std::string& fileName,
                    const std::string& baseDir, StageFileDesc* out, std::string* error);
bool ParseStageFile(const std::string& nativePath, StageFileDesc* out, std::string* error);

// Prints a stage description as text that parses back to the same
// description: every stored value, unusual ones included.
std::string DumpStages(const StageFileDesc& desc);

// The bytes of a stage file.
bool StageBytes(const StageFileDesc& desc, std::vector<uint8_t>* bytes);

// What a finished game needs of its stage data, beyond what the format
// allows: every slot filled, every stage with enemies whose templates,
// leaders and checkpoints exist, a boss flying a boss pattern (5 or 6)
// that enters last, and checkpoints in the order they enter. False with
// *error naming the first problem.
bool CheckStages(const StageFileDesc& desc, std::string* error);

// Compiles stage text into stage file bytes (what `zdc compile` does for a
// .stg target). No content checks: any dump compiles back.
bool CompileStageText(const std::string& text, const std::string& fileName,
                      const std::string& baseDir, std::vector<uint8_t>* bytes, std::string* error);
// Prints the text of stage file bytes; false when they are not a stage file.
bool DumpStageBytes(const std::vector<uint8_t>& bytes, std::string* text);
// True for a file name ending in ".stg" (any case).
bool IsStageFileName(const std::string& name);

// Compiles and checks the assets folder's stage sources into Game.stg's
// bytes. *present is false (and the result true) when there are none.
bool BuildStageData(const std::string& assetsDir, std::vector<uint8_t>* bytes, bool* present,
                    std::string* error);

// The stage sources of the assets folder: assets/stages/game.zst.
std::string StageSourcePath(const std::string& assetsDir);
// Number of stages the sources define; -1 when there are none or they do
// not parse.
int CountStageSources(const std::string& assetsDir);
