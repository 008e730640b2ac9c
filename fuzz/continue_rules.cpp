// Fuzz target for the saved game's rules file: any bytes give the rules it
// names or are refused with the rules left as they were, and what is read
// back writes the same four bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/ContinueRules.h"
#include "util/Stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemoryInStream in(data, size);
    ScoreRules rules = static_cast<ScoreRules>(7);
    if (!ReadContinueRules(in, &rules)) {
        if (static_cast<int32_t>(rules) != 7) {
            std::abort();
        }
        return 0;
    }
    if (rules != ScoreRules::Classic && rules != ScoreRules::Arcade) {
        std::abort();
    }
    MemoryOutStream out;
    if (!WriteInt32(out, static_cast<int32_t>(rules)) || size != 4 ||
        std::memcmp(out.Bytes().data(), data, 4) != 0) {
        std::abort();
    }
    return 0;
}
