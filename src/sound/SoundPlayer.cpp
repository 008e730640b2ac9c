// Loading, playing, streaming and stopping one sound.
//
// Streaming: the three parts of the buffer hold consecutive 4096-byte
// pieces of the samples. Each time a part has played, the callback reads
// the next piece into it and queues the part in turn, so two parts are
// always waiting while one is refilled. A looping sound seeks back to the
// samples' start as soon as a read comes up short, so the next piece starts
// the sound over in the very next part, without a gap. A sound that does
// not loop has ended when its short last part has played; it is rewound
// when it is played again.
//
// Voices: a sound held whole plays from header 0 on the player's output.
// Each extra voice has an output and a header of its own over the same
// samples, so a pooled effect sounds up to four times at once; the device
// mixes the outputs. A voice is queued straight from the game thread: its
// one buffer needs no filling first.
#include "sound/SoundPlayer.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "sound/WaveFile.h"

using platform::WaveHeader;

SoundPlayer::~SoundPlayer() {
    Release();
    delete[] buffer;
}

void SoundPlayer::SetUpHeaders() {
    for (int i = 0; i < kPartCount; ++i) {
        WaveHeader& header = headers[i];
        header = WaveHeader{};
        header.data = buffer + size_t{kPartSize} * i;
        header.bufferLength = kPartSize;
        header.user = reinterpret_cast<uintptr_t>(this);
        header.flags = 0;
        header.loops = 1;
    }
}

bool SoundPlayer::LoadWave(const String& path) {
    Release();
    if (buffer == nullptr) {
        buffer = new (std::nothrow) char[kBufferSize];
        if (buffer == nullptr) {
            return false;
        }
        SetUpHeaders();
    }
    // Released: no starter, no output, so no other thread sees the player
    // until the first Play. The lock is taken for the fields it guards all
    // the same.
    std::unique_lock<std::mutex> lock(mutex);
    if (!file.Open(path)) {
        return false;
    }
    WaveFileInfo info;
    if (!ReadWaveFileHead(file, &info)) {
        file.Close();
        return false;
    }
    format = info.format;
    dataOffset = info.dataOffset;
    dataLength = info.dataLength;
    if (platform::WaveOutOpen(&device, format, &SoundPlayer::WaveProc, 0) != platform::WaveOk) {
        device = nullptr;
        file.Close();
        return false;
    }
    platform::WaveOutSetVolume(device, volume);

    single = dataLength <= static_cast<uint32_t>(kBufferSize) ? 1 : 0;
    bool prepared = true;
    bool hasSamples = false;
    if (single != 0) {
        headers[0].flags = 0;
        prepared = platform::WaveOutPrepareHeader(device, &headers[0]) == platform::WaveOk;
        // Only what was actually read plays: a length beyond the end of the
        // file must not play the buffer's stale contents.
        int got = 0;
        if (dataLength > 0 && file.Seek(static_cast<long>(dataOffset))) {
            got = std::max(0, file.Read(buffer, static_cast<int>(dataLength)));
        }
        headers[0].bufferLength = static_cast<uint32_t>(got);
        hasSamples = got >= format.blockAlign;
        file.Close();
    } else {
        for (WaveHeader& header : headers) {
            header.bufferLength = kPartSize;
            header.flags = 0;
            prepared =
                prepared && platform::WaveOutPrepareHeader(device, &header) == platform::WaveOk;
        }
        Rewind();
        hasSamples = headers[0].bufferLength >= format.blockAlign;
    }
    lock.unlock();
    // A sound without one whole sample frame cannot be heard, and looped it
    // would only spin the callback on empty buffers.
    if (!prepared || !hasSamples) {
        Release();
        return false;
    }
    loaded = 1;
    return true;
}

void SoundPlayer::SetVolume(float newVolume) {
    volume = newVolume > 0.0f ? (newVolume < 1.0f ? newVolume : 1.0f) : 0.0f;
    if (device != nullptr) {
        platform::WaveOutSetVolume(device, volume);
    }
    for (platform::WaveOut voice : voiceDevices) {
        if (voice != nullptr) {
            platform::WaveOutSetVolume(voice, volume);
        }
    }
}

void SoundPlayer::SetVoices(int count) {
    voices = std::clamp(count, 1, kMaxVoices);
}

int32_t SoundPlayer::AnyVoiceBusy() const {
    return std::any_of(std::begin(voiceBusy), std::end(voiceBusy),
                       [](int32_t busy) { return busy != 0; })
               ? 1
               : 0;
}

int SoundPlayer::VoiceOf(const WaveHeader* header) const {
    if (header == &headers[0]) {
        return 0;
    }
    for (int v = 1; v < kMaxVoices; ++v) {
        if (header == &voiceHeaders[v - 1]) {
            return v;
        }
    }
    return -1;
}

void SoundPlayer::PlayVoice() {
    if (starter != nullptr) {
        // A looping play's starter may still be queueing header 0.
        platform::CloseThread(starter);
        starter = nullptr;
    }
    std::unique_lock<std::mutex> lock(mutex);
    loop = 0;
    ++playCount;
    int voice = -1;
    for (int v = 0; v < voices && voice < 0; ++v) {
        if (voiceBusy[v] == 0) {
            voice = v;
        }
    }
    const bool steal = voice < 0;
    if (steal) {
        voice = 0;
        for (int v = 1; v < voices; ++v) {
            // Counts that wrap still compare by their distance from now.
            if (playCount - voiceStarts[v] > playCount - voiceStarts[voice]) {
                voice = v;
            }
        }
    }
    lock.unlock();

    platform::WaveOut out = device;
    WaveHeader* header = &headers[0];
    if (voice > 0) {
        out = voiceDevices[voice - 1];
        header = &voiceHeaders[voice - 1];
        if (out == nullptr) {
            // The voice's first play: its own output over the same samples.
            *header = WaveHeader{};
            header->data = buffer;
            header->bufferLength = headers[0].bufferLength;
            header->user = reinterpret_cast<uintptr_t>(this);
            if (platform::WaveOutOpen(&out, format, &SoundPlayer::WaveProc, 0) !=
                platform::WaveOk) {
                return;
            }
            if (platform::WaveOutPrepareHeader(out, header) != platform::WaveOk) {
                platform::WaveOutClose(out);
                return;
            }
            platform::WaveOutSetVolume(out, volume);
            voiceDevices[voice - 1] = out;
        }
    }
    if (steal) {
        // The stolen voice's buffer comes back through the callback, which
        // frees the voice, before the reset returns.
        platform::WaveOutReset(out);
    }
    lock.lock();
    voiceBusy[voice] = 1;
    voiceStarts[voice] = playCount;
    playing = 1;
    if (platform::WaveOutWrite(out, header) != platform::WaveOk) {
        voiceBusy[voice] = 0;
        playing = AnyVoiceBusy();
    }
}

void SoundPlayer::CloseVoices() {
    for (int v = 1; v < kMaxVoices; ++v) {
        platform::WaveOut& out = voiceDevices[v - 1];
        if (out == nullptr) {
            continue;
        }
        platform::WaveOutReset(out);
        platform::WaveOutUnprepareHeader(out, &voiceHeaders[v - 1]);
        platform::WaveOutClose(out);
        out = nullptr;
    }
}

void SoundPlayer::Rewind() {
    if (!file.IsOpen()) {
        return;
    }
    file.Seek(static_cast<long>(dataOffset));
    nextHeader = 0;
    position = 0;
    for (int i = 0; i < kPartCount; ++i) {
        const uint32_t n = std::min<uint32_t>(dataLength - position, kPartSize);
        const int got = n > 0 ? file.Read(buffer + size_t{kPartSize} * i, static_cast<int>(n)) : 0;
        headers[i].bufferLength = static_cast<uint32_t>(std::max(0, got));
        position += n;
    }
}

void SoundPlayer::Play(int loopArg) {
    if (loaded == 0) {
        return;
    }
    if (voices > 1 && single != 0 && loopArg == 0) {
        PlayVoice();
        return;
    }
    {
        std::unique_lock<std::mutex> lock(mutex);
        loop = loopArg != 0 ? 1 : 0;
        // A sound still playing is neither restarted nor doubled; only
        // whether it repeats changes.
        if (playing != 0) {
            return;
        }
        if (rewindPending != 0) {
            // The sound ended by itself. Buffers that were queued after its
            // last one come back first, so the rewind writes into none that
            // the output still reads.
            lock.unlock();
            platform::WaveOutReset(device);
            lock.lock();
            Rewind();
            rewindPending = 0;
        }
        nextHeader = 0;
        playing = 1;
        voiceBusy[0] = single;
    }
    if (starter != nullptr) {
        // The previous starter normally ended long ago; if it is still busy
        // it queues the buffers itself and this request is dropped.
        if (!platform::WaitThread(starter, 5)) {
            return;
        }
        platform::CloseThread(starter);
        starter = nullptr;
    }
    starter = platform::StartThread(&SoundPlayer::StarterMain, this);
    if (starter == nullptr) {
        std::lock_guard<std::mutex> lock(mutex);
        playing = 0;
    }
}

void SoundPlayer::StarterMain(void* arg) {
    static_cast<SoundPlayer*>(arg)->QueueFirstBuffers();
}

void SoundPlayer::QueueFirstBuffers() {
    std::lock_guard<std::mutex> lock(mutex);
    // A header still queued from an earlier play is refused by the output.
    const int count = single != 0 ? 1 : kPartCount;
    for (int i = 0; i < count; ++i) {
        Queue(i);
    }
}

void SoundPlayer::Queue(int index) {
    platform::WaveOutWrite(device, &headers[index]);
}

void SoundPlayer::WaveProc(platform::WaveOut, uint32_t message, uintptr_t, uintptr_t param1,
                           uintptr_t) {
    if (message != platform::WaveBufferDone || param1 == 0) {
        return;
    }
    // The platform hands back as integers the pointers it was given.
    WaveHeader* header =
        reinterpret_cast<WaveHeader*>(param1);  // NOLINT(performance-no-int-to-ptr)
    SoundPlayer* player =
        reinterpret_cast<SoundPlayer*>(header->user);  // NOLINT(performance-no-int-to-ptr)
    if (player != nullptr) {
        player->BufferDone(header);
    }
}

void SoundPlayer::BufferDone(WaveHeader* header) {
    std::lock_guard<std::mutex> lock(mutex);
    int index = -1;
    for (int i = 0; i < kPartCount; ++i) {
        if (header == &headers[i]) {
            index = i;
        }
    }
    if (playing == 0) {
        return;
    }

    if (single != 0) {
        const int voice = VoiceOf(header);
        if (voice < 0) {
            return;
        }
        if (voice == 0 && loop == 1) {
            Queue(0);
            return;
        }
        voiceBusy[voice] = 0;
        playing = AnyVoiceBusy();
        return;
    }
    if (index < 0) {
        return;
    }
    if (header->bufferLength != kPartSize && loop == 0) {
        // Ended. The rewind waits for the next Play: buffers queued after
        // this one may still be playing.
        playing = 0;
        rewindPending = 1;
        return;
    }
    const uint32_t n = std::min<uint32_t>(dataLength - position, kPartSize);
    position += n;
    const int got = n > 0 ? file.Read(header->data, static_cast<int>(n)) : 0;
    header->bufferLength = static_cast<uint32_t>(std::max(0, got));
    if (header->bufferLength < kPartSize && loop == 1) {
        file.Seek(static_cast<long>(dataOffset));
        position = 0;
    }
    Queue(nextHeader);
    nextHeader = (nextHeader + 1) % kPartCount;
}

void SoundPlayer::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (playing == 0 || single != 0) {
            return;
        }
        playing = 0;
    }
    platform::WaitThread(starter, platform::WaitForever);
    // Every queued buffer comes back now; the callback ignores them since
    // the sound no longer plays.
    platform::WaveOutReset(device);
    std::lock_guard<std::mutex> lock(mutex);
    Rewind();
    rewindPending = 0;
}

void SoundPlayer::Release() {
    Stop();
    {
        std::lock_guard<std::mutex> lock(mutex);
        playing = 0;
    }
    platform::CloseThread(starter);
    starter = nullptr;
    CloseVoices();
    if (device != nullptr) {
        // A sound held whole may still be sounding: take its buffer back
        // before the output closes, so no callback reaches a player that
        // has gone.
        platform::WaveOutReset(device);
        for (WaveHeader& header : headers) {
            platform::WaveOutUnprepareHeader(device, &header);
        }
        platform::WaveOutClose(device);
        device = nullptr;
    }
    std::lock_guard<std::mutex> lock(mutex);
    file.Close();
    loop = 0;
    loaded = 0;
    rewindPending = 0;
    std::fill(std::begin(voiceBusy), std::end(voiceBusy), 0);
}
