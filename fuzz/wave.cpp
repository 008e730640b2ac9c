// Fuzzes the wave loader with whole files, then plays what it accepts for
// a few virtual milliseconds (looping or not, stopped, reloaded), so the
// streaming refills run on whatever the file claims.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kit/Scratch.h"
#include "platform/headless/HeadlessAudio.h"
#include "sound/SoundPlayer.h"
#include "util/String.h"

namespace {

// The scratch file every input is written to, one folder per process.
const std::string& InputPath() {
    static const kit::ScratchFolder folder({.name = "fuzz_wave", .sweepEnded = true});
    if (!folder.Made()) {
        std::fprintf(stderr, "no scratch folder for the wave fuzzer: %s\n", folder.Error().c_str());
        std::abort();
    }
    static const std::string path = folder.Folder() + "input.wav";
    return path;
}

bool WriteInput(const uint8_t* data, size_t size) {
    FILE* file = std::fopen(InputPath().c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!WriteInput(data, size)) {
        return 0;
    }
    SoundPlayer player;
    const String path(InputPath().c_str());
    if (!player.LoadWave(path)) {
        return 0;
    }
    const int loop = size > 0 ? data[size - 1] & 1 : 0;
    player.Play(loop);
    platform::headless::AudioAdvance(30);
    player.Stop();
    player.Play(loop ^ 1);
    platform::headless::AudioAdvance(30);
    // A second load into the same player reuses its buffer.
    if (player.LoadWave(path)) {
        player.Play(loop);
        platform::headless::AudioAdvance(10);
    }
    return 0;
}
