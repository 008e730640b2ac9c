// Fuzzes the replay file's reader. Whatever the bytes, it ends (every run
// is bounded) without reading past them; a replay it takes whole writes out
// again, frame by frame through the writer, to a replay it reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/ReplayFormat.h"

namespace {

// Longer replays are read, not written again: that would only take longer.
constexpr uint32_t kMaxFramesRewritten = 20000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReplayHeader header;
    uint32_t frames = 0;
    int32_t score = 0;
    if (!CheckReplay(data, size, &header, &frames, &score, nullptr) ||
        frames > kMaxFramesRewritten) {
        return 0;
    }
    ReplayReader reader;
    if (!reader.Open(data, size, &header)) {
        std::abort();  // CheckReplay took it
    }
    ReplayWriter writer;
    writer.Begin(header);
    for (;;) {
        const ReplayReader::Event event = reader.Next();
        if (event == ReplayReader::Event::Frame) {
            writer.Frame(reader.Dt(), reader.Input());
        } else if (event == ReplayReader::Event::Check) {
            writer.Check(reader.CheckHash());
        } else if (event == ReplayReader::Event::Focus) {
            writer.Focus(reader.FocusHeld());
        } else if (event == ReplayReader::Event::End) {
            writer.End(reader.EndScore());
            break;
        } else {
            std::abort();  // CheckReplay took it
        }
    }
    const std::vector<uint8_t>& again = writer.Bytes();
    ReplayHeader headerAgain;
    uint32_t framesAgain = 0;
    int32_t scoreAgain = 0;
    if (!CheckReplay(again.data(), again.size(), &headerAgain, &framesAgain, &scoreAgain,
                     nullptr) ||
        framesAgain != frames || scoreAgain != score || headerAgain.seed != header.seed ||
        headerAgain.stage != header.stage || headerAgain.start != header.start) {
        std::abort();
    }
    return 0;
}
