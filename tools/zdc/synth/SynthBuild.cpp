// Scores to wave files, for the Data build.
#include "synth/SynthBuild.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>
#include <thread>

#include "sound/WaveWriter.h"
#include "synth/Score.h"
#include "text/SourceFile.h"

namespace fs = std::filesystem;

bool CompileScore(const std::string& scorePath, std::string* name, std::vector<uint8_t>* bytes,
                  SoundFigures* figures, std::string* error) {
    Score score;
    if (!ParseScoreFile(scorePath, &score, error)) {
        return false;
    }
    std::vector<int16_t> samples;
    SoundFigures own;
    if (!RenderScore(score, &samples, figures != nullptr ? figures : &own, error)) {
        return false;
    }
    WaveSamples wave;
    wave.samples = samples.data();
    wave.count = samples.size();
    wave.rate = score.rate;
    wave.bits = score.bits;
    if (!EncodeWave(wave, bytes)) {
        *error = score.source + ": cannot encode " + score.output;
        return false;
    }
    *name = score.output;
    return true;
}

namespace {

// 64-bit FNV-1a, continued from `hash`.
uint64_t HashBytes(uint64_t hash, const char* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        hash ^= static_cast<uint8_t>(data[i]);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// Adds a file's bytes (and its name, so that renaming counts) to the hash;
// false when it cannot be read.
bool HashFile(const fs::path& path, uint64_t* hash) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    const std::string name = path.filename().string();
    *hash = HashBytes(*hash, name.data(), name.size() + 1);
    std::vector<char> chunk(1 << 16);
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        *hash = HashBytes(*hash, chunk.data(), static_cast<size_t>(in.gcount()));
    }
    return in.eof();
}

// What a score's sound depends on besides the score itself: every patch
// file beside it, and the compiler doing the rendering (its own program
// file, so that a changed synthesiser renders everything again). False
// when the program cannot be found: then nothing is cached.
bool SharedInputsHash(const fs::path& dir, uint64_t* hash) {
    *hash = 0xcbf29ce484222325ull;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec || !HashFile(self, hash)) {
        return false;
    }
    std::vector<fs::path> patches;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".patches") {
            patches.push_back(entry.path());
        }
    }
    std::sort(patches.begin(), patches.end());
    for (const fs::path& path : patches) {
        if (!HashFile(path, hash)) {
            return false;
        }
    }
    return !ec;
}

bool ReadWhole(const fs::path& path, std::vector<uint8_t>* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// A cache entry ends in the hash of everything before it, so that an
// entry damaged on disk is rendered again instead of being used.
void Seal(std::vector<uint8_t>* entry) {
    const uint64_t hash = HashBytes(0xcbf29ce484222325ull,
                                    reinterpret_cast<const char*>(entry->data()), entry->size());
    for (int i = 0; i < 8; ++i) {
        entry->push_back(static_cast<uint8_t>(hash >> (8 * i)));
    }
}

// Checks and strips the hash Seal added; false for a damaged entry.
bool Unseal(std::vector<uint8_t>* entry) {
    if (entry->size() < 8) {
        return false;
    }
    const size_t body = entry->size() - 8;
    uint64_t stored = 0;
    for (int i = 0; i < 8; ++i) {
        stored |= uint64_t{(*entry)[body + static_cast<size_t>(i)]} << (8 * i);
    }
    entry->resize(body);
    return HashBytes(0xcbf29ce484222325ull, reinterpret_cast<const char*>(entry->data()), body) ==
           stored;
}

// The cached sound of a score: the wave's name, a zero byte, then the
// wave, all sealed. False when there is none or it is damaged.
bool LoadCached(const fs::path& cached, std::string* name, std::vector<uint8_t>* bytes) {
    std::vector<uint8_t> stored;
    if (cached.empty() || !ReadWhole(cached, &stored) || !Unseal(&stored) || stored.size() < 2 ||
        stored[0] != '\0') {
        return false;
    }
    name->clear();
    size_t end = 1;
    while (end < stored.size() && stored[end] != '\0') {
        name->push_back(static_cast<char>(stored[end++]));
    }
    bytes->assign(stored.begin() + static_cast<std::ptrdiff_t>(std::min(end + 1, stored.size())),
                  stored.end());
    return !name->empty() && !bytes->empty();
}

// Keeps a rendered sound in the cache, in place of older renderings of the
// same score. A cache that cannot be written is left as it is.
void StoreCached(const fs::path& cached, const std::string& stem, const std::string& name,
                 const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> entry;
    entry.push_back('\0');
    entry.insert(entry.end(), name.begin(), name.end());
    entry.push_back('\0');
    entry.insert(entry.end(), bytes.begin(), bytes.end());
    Seal(&entry);
    // Written whole under a temporary name, then moved into place, so that
    // a build cut short leaves no half entry.
    std::error_code ec;
    const fs::path temporary = fs::path(cached).concat(".part");
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(entry.data()),
              static_cast<std::streamsize>(entry.size()));
    out.close();
    if (!out) {
        fs::remove(temporary, ec);
        return;
    }
    fs::rename(temporary, cached, ec);
    const std::string prefix = stem + "-";
    std::vector<fs::path> stale;
    for (const auto& other : fs::directory_iterator(cached.parent_path(), ec)) {
        const std::string otherName = other.path().filename().string();
        if (other.path() != cached && otherName.rfind(prefix, 0) == 0 &&
            otherName.size() == prefix.size() + 20) {
            stale.push_back(other.path());
        }
    }
    for (const fs::path& old : stale) {
        fs::remove(old, ec);
    }
}

// One score of the build and what became of it.
struct SoundJob {
    std::string path;
    fs::path cached;  // empty: not cached
    bool fromCache = false;
    bool ok = true;
    std::string name;
    std::vector<uint8_t> bytes;
    std::string error;
};

}  // namespace

bool BuildSounds(const std::string& assetsDir, const SoundFileWriter& write, std::string* error,
                 const std::string& cacheDir) {
    const fs::path dir = fs::path(assetsDir) / "sounds";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        return true;
    }
    std::vector<std::string> scores;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".score") {
            scores.push_back(entry.path().string());
        }
    }
    if (ec) {
        *error = "cannot list " + dir.string();
        return false;
    }
    std::sort(scores.begin(), scores.end());
    uint64_t shared = 0;
    const bool caching = !cacheDir.empty() && SharedInputsHash(dir, &shared) &&
                         (fs::create_directories(cacheDir, ec) || fs::is_directory(cacheDir, ec));
    std::vector<SoundJob> jobs(scores.size());
    for (size_t i = 0; i < scores.size(); ++i) {
        SoundJob& job = jobs[i];
        job.path = scores[i];
        // The cached sound is named by the score and the hash of everything
        // it is made from.
        uint64_t key = shared;
        if (caching && HashFile(job.path, &key)) {
            char hex[17];
            std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key));
            job.cached =
                fs::path(cacheDir) / (fs::path(job.path).stem().string() + "-" + hex + ".bin");
        }
        job.fromCache = LoadCached(job.cached, &job.name, &job.bytes);
    }
    // The scores left are rendered side by side: each is a job of its own
    // and gives the same bytes on any thread. At most four threads, as the
    // build shares the machine with the compilers.
    std::atomic<size_t> next{0};
    const auto render = [&jobs, &next] {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            SoundJob& job = jobs[i];
            if (!job.fromCache) {
                job.ok = CompileScore(job.path, &job.name, &job.bytes, nullptr, &job.error);
            }
        }
    };
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<std::thread> workers;
    for (size_t t = 1; t < threads; ++t) {
        try {
            workers.emplace_back(render);
        } catch (const std::system_error&) {
            break;  // the jobs still get done, by fewer threads
        }
    }
    render();
    for (std::thread& worker : workers) {
        worker.join();
    }
    // The game's file system ignores case, so names differing only in case clash.
    std::set<std::string> names;
    for (const SoundJob& job : jobs) {
        if (!job.ok) {
            *error = job.error;
            return false;
        }
        if (!job.fromCache && !job.cached.empty()) {
            StoreCached(job.cached, fs::path(job.path).stem().string(), job.name, job.bytes);
        }
        if (!names.insert(LowerName(job.name)).second) {
            *error =
                fs::path(job.path).filename().string() + ": another score also makes " + job.name;
            return false;
        }
        if (!write(job.name, job.bytes, error)) {
            return false;
        }
    }
    return true;
}
