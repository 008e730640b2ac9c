// Scratch folders for tests, benchmarks, fuzz targets and tools: one per
// name and process under a temporary folder, so that runs in parallel never
// share one, and native paths written in game notation.
//
// Free of any test framework; the running test's name is put in by
// kit/TestScratch.h.
#pragma once

#include <filesystem>
#include <string>

namespace kit {

// Where a scratch folder goes and what it is called.
struct ScratchSpec {
    // The folder is "<base>/zarnoth_<name>_<pid>", with every character of
    // the name but letters, digits, '_' and '-' made '_'.
    std::string name;
    // Empty: the system's temporary folder.
    std::filesystem::path base;
    // First remove the folders of the same name whose process has ended: a
    // process that dies without running its exit handlers (a fuzzer that
    // found a crash, was interrupted or hit a limit) leaves its folder.
    bool sweepEnded = false;
};

// The name made safe for any file system: every character but letters,
// digits, '_' and '-' becomes '_'.
std::string PlainName(std::string name);

// Creates the folder of `spec`, empty (an older one of the same name and
// process is removed first). False with *error when it cannot be made.
// The caller removes it.
bool MakeScratchFolder(const ScratchSpec& spec, std::filesystem::path* folder, std::string* error);

// A scratch folder owned by the object: Make creates it, the destructor
// removes it unless Keep was called. One thread; not copied.
class ScratchFolder {
public:
    ScratchFolder() = default;
    // Makes the folder at once; see Made and Error.
    explicit ScratchFolder(const ScratchSpec& spec) { Make(spec); }
    ~ScratchFolder() { Remove(); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Removes the folder held so far, then makes the one of `spec`. False
    // (and no folder held) when it cannot be made; Error says why.
    bool Make(const ScratchSpec& spec);
    // Removes the folder now, unless kept; harmless without one.
    void Remove();
    // Leaves the folder behind when the object goes, for a person to look
    // at (a failed test's files).
    void Keep() { kept = true; }

    bool Made() const { return !path.empty(); }
    const std::string& Error() const { return error; }
    // Empty when no folder is held.
    const std::filesystem::path& Path() const { return path; }
    // The path with a trailing '/', as the game's folder strings end;
    // empty when no folder is held.
    std::string Folder() const { return path.empty() ? std::string() : path.string() + "/"; }

private:
    std::filesystem::path path;
    std::string error;
    bool kept = false;
};

// A native path in game notation: every '/' becomes '\'.
std::string GameNotation(std::string native);

}  // namespace kit
