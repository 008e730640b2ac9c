// Faults the POSIX file layer can be told to fake on given files, so that
// tests can see how the game meets files it cannot read even when they run
// as root (where permissions stop nothing). Only the headless backend sets
// them; with none set, opens and reads are untouched.
#pragma once

#include <string>

namespace platform::posix {

// What the file at a native path does when opened with FileRead: with
// openError nonzero the open fails with that errno; with readError nonzero
// the open succeeds and every read fails with that errno. Both 0 removes
// the fault. Any thread.
void SetFileFault(const std::string& nativePath, int openError, int readError);
void ClearFileFaults();

}  // namespace platform::posix
