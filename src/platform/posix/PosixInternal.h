// What the POSIX file code shares with itself and with the two backends:
// the pieces of a game path, where a game path leads once the folders are
// set, the calling thread's
// last file error, the user's data home, and the faults the headless machine
// fakes: writes refused as on a read-only file system, reads failing as on
// a file without permission or a failing disk.
#pragma once

#include <string>
#include <vector>

namespace platform::posix {

// Game paths: "\\" or "/" between components, ASCII case ignored.
bool IsSeparator(char c);
bool SameIgnoringCase(const std::string& a, const char* b);
// The components of a path, empty ones left out; in lower case when asked.
std::vector<std::string> SplitPath(const std::string& path, bool lower);

struct Place {
    std::string gamePath;
    // The folder of the user folder that holds it, or empty: a write there
    // first makes the missing folders below the user folder.
    std::string userFolder;
};

// The places to try, in order, for a name opened for reading (write false)
// or for writing, appending or deleting (write true). A name outside the
// program's folder, or any name while no folders are set, is its own only
// place.
std::vector<Place> PlacesOf(const std::string& gamePath, bool write);

// Records errno-style `error` as the calling thread's last file error.
void SetFileError(int error);

// $XDG_DATA_HOME/<name> when that variable holds an absolute path, else
// $HOME/.local/share/<name> (the password file's home when HOME is not
// set); empty when there is no home at all.
std::string UserDataHome(const char* name);

// From now on every write, append, folder creation and deletion of the
// native path, or of anything inside it, fails with errno `error`, as on a
// read-only file system; an empty path lifts every refusal. Tests use it
// because a root user may write into a folder whatever its mode says.
void RefuseWrites(const std::string& path, int error);
// Whether writes to the native path are refused; sets the file error when
// they are.
bool WriteRefused(const std::string& nativePath);
// From now on a FileRead open of exactly this native path fails with errno
// openError or, with openError 0, opens and then every read fails with
// readError; both 0 lifts the fault. Writes are not affected.
void FailReads(const std::string& nativePath, int openError, int readError);
// The read fault set for the native path; both 0 when none is.
void ReadFaultOf(const std::string& nativePath, int* openError, int* readError);
// Lifts every refused write and every failing read.
void ClearFileFaults();

}  // namespace platform::posix
