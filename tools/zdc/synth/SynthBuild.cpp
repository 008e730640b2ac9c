// Scores to wave files, for the Data build.
#include "synth/SynthBuild.h"

#include <algorithm>
#include <filesystem>
#include <set>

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

bool BuildSounds(const std::string& assetsDir, const SoundFileWriter& write, std::string* error) {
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
    // The game's file system ignores case, so names differing only in case clash.
    std::set<std::string> names;
    for (const std::string& path : scores) {
        std::string name;
        std::vector<uint8_t> bytes;
        if (!CompileScore(path, &name, &bytes, nullptr, error)) {
            return false;
        }
        if (!names.insert(LowerName(name)).second) {
            *error = fs::path(path).filename().string() + ": another score also makes " + name;
            return false;
        }
        if (!write(name, bytes, error)) {
            return false;
        }
    }
    return true;
}
