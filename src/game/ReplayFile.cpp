// The replay file read whole and checked.
#include "game/ReplayFile.h"

#include "game/ReplayFormat.h"
#include "util/Stream.h"

// Collects the file in 16 KB chunks, testing the limit before each is added, then has CheckReplay
// walk the whole of it. A read that stops early ends the loop like the end of the file, and the
// check then reports the damage. After false, *bytes may still hold data that must not be played.
bool ReadReplayFile(const String& gamePath, std::vector<uint8_t>* bytes, std::string* problem) {
    bytes->clear();
    const std::string name = gamePath.CStr();
    FileInStream in(gamePath);
    if (!in.IsOpen()) {
        *problem = "cannot open the replay " + name;
        return false;
    }
    uint8_t chunk[16384];
    int got = 0;
    while ((got = in.Read(chunk, static_cast<int>(sizeof chunk))) > 0) {
        if (bytes->size() + static_cast<size_t>(got) > kReplayMaxFileBytes) {
            *problem = name + " is larger than any replay";
            return false;
        }
        bytes->insert(bytes->end(), chunk, chunk + got);
    }
    ReplayHeader header;
    std::string error;
    if (!CheckReplay(bytes->data(), bytes->size(), &header, nullptr, nullptr, &error)) {
        *problem = "the replay " + name + " is damaged: " + error;
        return false;
    }
    return true;
}
