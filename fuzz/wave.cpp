// Fuzzes the wave loader with whole files, then plays what it accepts for
// a few virtual milliseconds (looping or not, stopped and started again,
// reloaded), so the streaming refills run on whatever the file claims. The
// player reads a file by its path, so each input is written to one file,
// in memory (/dev/shm) where there is such a folder.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "kit/Scratch.h"
#include "platform/headless/HeadlessAudio.h"
#include "sound/SoundPlayer.h"
#include "util/String.h"

namespace {

kit::ScratchSpec InputFolder() {
    kit::ScratchSpec where{.name = "fuzz_wave", .sweepEnded = true};
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error)) {
        where.base = "/dev/shm";
    }
    return where;
}

// The file every input is written to, one folder per process.
const std::string& InputPath() {
    static const kit::ScratchFolder folder(InputFolder());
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
    // Kept for the whole run (and never destroyed: the audio layer it
    // plays on may be gone by then).
    static SoundPlayer& player = *new SoundPlayer;
    static const String path(InputPath().c_str());
    if (!player.LoadWave(path)) {
        return 0;
    }
    // The last byte steers the play: loop or not, how long, whether it is
    // stopped and started again, and whether the file is loaded once more
    // into the same player. A streamed sound refills every 4096 bytes, so
    // a few milliseconds reach the refills at the higher rates a file may
    // claim. Each play starts a thread and every millisecond in which a
    // buffer ends is a trip to the callback thread: the times are short and
    // the second and third plays come with one input in four.
    const uint8_t steer = size > 0 ? data[size - 1] : 0;
    const int loop = steer & 1;
    player.Play(loop);
    platform::headless::AudioAdvance(2 + (steer >> 5) * 2);
    if ((steer & 6) == 6) {
        player.Stop();
        player.Play(loop ^ 1);
        platform::headless::AudioAdvance(4);
    }
    if ((steer & 0x18) == 0x18 && player.LoadWave(path)) {
        player.Play(loop);
        platform::headless::AudioAdvance(2);
    }
    player.Release();
    return 0;
}
