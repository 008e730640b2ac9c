// ContinueRules: the side file's reader and writer.
#include "game/ContinueRules.h"

#include <cstdint>

#include "util/Log.h"
#include "util/Stream.h"
#include "util/System.h"

// Stores a saved game's scoring rules as a single int32. The loader opens the file and passes the
// stream to the parser, which assigns the caller's value only after its checks pass, so a failed
// load leaves the current rules in force.
String ContinueRulesPath() {
    return GetAppDir() + "Data\\ContinueRules.dat";
}

bool ReadContinueRules(InStream& in, ScoreRules* rules) {
    int32_t value = -1;
    if (!ReadInt32(in, &value)) {
        return false;
    }
    uint8_t more = 0;
    // Asking for one more byte proves that the stream ends here: a 5-byte file is refused even if
    // its first value is valid.
    if (in.Read(&more, 1) > 0) {
        return false;
    }
    if (value != static_cast<int32_t>(ScoreRules::Classic) &&
        value != static_cast<int32_t>(ScoreRules::Arcade)) {
        return false;
    }
    *rules = static_cast<ScoreRules>(value);
    return true;
}

bool LoadContinueRules(const String& path, ScoreRules* rules) {
    FileInStream in(path);
    if (!in.IsOpen()) {
        return false;
    }
    if (!ReadContinueRules(in, rules)) {
        WriteLog("Saved game's scoring rules unreadable, the settings' rules are used:" + path);
        return false;
    }
    return true;
}

bool SaveContinueRules(const String& path, ScoreRules rules) {
    FileOutStream out;
    bool written = out.Open(path) && WriteInt32(out, static_cast<int32_t>(rules));
    // Close comes first in the expression so that it runs even when the write failed.
    written = out.Close() && written;
    if (!written) {
        WriteLog("Cannot write the saved game's scoring rules:" + path);
    }
    return written;
}
