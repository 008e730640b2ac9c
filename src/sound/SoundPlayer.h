// One sound from a wave file, played through the platform's audio out once
// or in a loop. A sound of at most 12288 bytes of samples is held whole in
// one buffer; a longer one (the music) streams from the open file through
// three rotating 4096-byte buffers that the completion callback refills.
// An effect held whole may be given up to four voices, so that playing it
// again while it still sounds starts it once more over the first.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/Platform.h"
#include "util/Stream.h"
#include "util/String.h"

// Threads: LoadWave, Play, Stop, Release, IsPlaying, SetVolume and the destructor are
// called from the game thread. Each Play starts a short-lived starter
// thread that queues the first buffers; the callback refills and re-queues
// buffers and ends sounds on the audio layer's callback thread. `mutex`
// keeps the three apart; `playing` is also read without it.
//
// The buffers' headers carry the player's address, so a player never moves.
class SoundPlayer {
public:
    static constexpr int kPartSize = 4096;
    static constexpr int kPartCount = 3;
    static constexpr int kBufferSize = kPartSize * kPartCount;
    static constexpr int kMaxVoices = 4;

    SoundPlayer() = default;
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Releases whatever the player held (the buffer is kept), then loads the
    // wave file at the game path. False when the file cannot be read, is no
    // wave file, holds no samples, or its format cannot be played; the
    // player is then empty and Play does nothing.
    bool LoadWave(const String& path);
    // Starts the loaded sound; loop 1 repeats it until Stop. With one
    // voice (the default, and always for a streamed sound) a sound that is
    // still playing is neither restarted nor doubled; only its loop setting
    // changes. With more, a sound held whole that is played once (loop 0)
    // starts on a free voice, or on the one started longest ago when all
    // sound; a looping play uses the first voice alone.
    void Play(int loop);
    // How many voices (1 to kMaxVoices; outside values are the nearer end)
    // the sound may sound on at once, from now on. The outputs of the extra
    // voices are opened when they are first needed.
    void SetVoices(int count);
    // True while a sound is loaded.
    bool IsLoaded() const { return loaded != 0; }
    // Stops a streamed sound at once and rewinds it. A sound held whole is
    // not affected and plays to its end.
    void Stop();
    // 1 from Play until the sound ends or is stopped.
    int IsPlaying() const { return playing.load(); }
    // How loud the sound plays, 0 (silent) to 1 (as recorded), from now on
    // and for every later load. A new player plays at 1.
    void SetVolume(float newVolume);
    float Volume() const { return volume; }
    // Stops everything (a sound held whole is cut off too), closes the file
    // and the output, and leaves the player empty.
    void Release();

private:
    static void WaveProc(platform::WaveOut out, uint32_t message, uintptr_t instance,
                         uintptr_t param1, uintptr_t param2);
    static void StarterMain(void* arg);

    void SetUpHeaders();
    void QueueFirstBuffers();
    // Plays the sound held whole once on a voice of the pool (Play with
    // more than one voice).
    void PlayVoice();
    // The voice whose header this is (0 is headers[0]), or -1.
    int VoiceOf(const platform::WaveHeader* header) const;
    void CloseVoices();
    void BufferDone(platform::WaveHeader* header);
    // The following need `mutex` held.
    int32_t AnyVoiceBusy() const;
    void Queue(int index);
    void Rewind();

    // Game thread only; fixed while a sound is loaded.
    platform::WaveOut device = nullptr;
    platform::WaveFormat format;
    char* buffer = nullptr;  // kBufferSize bytes, owned, kept across loads
    int32_t loaded = 0;
    int32_t single = 0;
    uint32_t dataLength = 0;
    uint32_t dataOffset = 0;
    float volume = 1.0f;
    platform::Thread starter = nullptr;
    int32_t voices = 1;
    // The extra voices: voice v >= 1 plays through voiceDevices[v - 1] from
    // voiceHeaders[v - 1], which show the same samples as headers[0]. An
    // output is opened at the voice's first play and kept until Release.
    platform::WaveOut voiceDevices[kMaxVoices - 1] = {};
    platform::WaveHeader voiceHeaders[kMaxVoices - 1];
    uint32_t voiceStarts[kMaxVoices] = {};  // Play count at each voice's start
    uint32_t playCount = 0;

    // Guarded by mutex.
    mutable std::mutex mutex;
    platform::WaveHeader headers[kPartCount];  // lengths; data while not queued
    FileInStream file;                         // open only while streaming
    int32_t loop = 0;
    int32_t nextHeader = 0;
    uint32_t position = 0;               // bytes of samples read so far while streaming
    int32_t rewindPending = 0;           // a streamed sound ended and is not rewound yet
    int32_t voiceBusy[kMaxVoices] = {};  // a voice of the pool is sounding
    // Written under mutex, read anywhere.
    std::atomic<int32_t> playing{0};
};
