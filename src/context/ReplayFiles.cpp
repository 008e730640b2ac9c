// The replays' names and the copy kept for a high-score entry.
#include "context/ReplayFiles.h"

#include <cstdio>

#include "util/Log.h"
#include "util/Stream.h"
#include "util/System.h"

namespace {

// Names the replay files and copies the last game's replay under a name made of the time, the
// player and the score. KeepLastReplay opens the source first, so a missing replay creates no
// target file. It must run before another game rewrites the last replay, or the copy would not
// belong to the score given.
constexpr int kMaxNameCharacters = 16;

bool SafeCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

}  // namespace

String LastReplayPath() {
    return GetAppDir() + "replays\\last.zrp";
}

String KeptReplayName(const String& playerName, int32_t score, const platform::LocalTime& when) {
    char date[32];
    // The remainders cap the width of each field: 7 May 2031, 9:04 gives "2031-05-07_0904_".
    std::snprintf(date, sizeof date, "%04d-%02d-%02d_%02d%02d_", when.year % 10000,
                  when.month % 100, when.day % 100, when.hour % 100, when.minute % 100);
    String name(date);
    int kept = 0;
    for (int i = 0; i < playerName.Length() && kept < kMaxNameCharacters; ++i, ++kept) {
        const char c = static_cast<char>(playerName.CharAt(i));
        // Replaced, not dropped: "A/B c" becomes "A_B_c".
        name.Append(SafeCharacter(c) ? c : '_');
    }
    if (kept == 0) {
        name.Append("player");
    }
    name.Append('_');
    name.Append(String(score, 10));
    name.Append(".zrp");
    return name;
}

bool KeepLastReplay(const String& playerName, int32_t score) {
    const String from = LastReplayPath();
    FileInStream in(from);
    if (!in.IsOpen()) {
        WriteLog("No replay of the game to keep: " + from);
        return false;
    }
    const String to =
        GetAppDir() + "replays\\" + KeptReplayName(playerName, score, platform::GetLocalTime());
    FileOutStream out(to);
    bool copied = out.IsOpen();
    uint8_t chunk[4096];
    int got = 0;
    while (copied && (got = in.Read(chunk, static_cast<int>(sizeof chunk))) > 0) {
        copied = out.Write(chunk, got) == got;
    }
    // Close comes first in the test so that it runs even after a failed write.
    if (!out.Close() || !copied) {
        WriteLog("Could not keep the game's replay: " + to);
        return false;
    }
    return true;
}
