#pragma once
// 16-bit PCM WAV files in memory and on disk: the soundbank tool writes bank entries to disk for
// listening to recipes while writing them.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace engine {

class WavFile {
public:
    // A complete RIFF/WAVE file of interleaved samples.
    static std::vector<uint8_t> Encode(std::span<const int16_t> samples, int sampleRate, int channels = 1);
    // Written whole through AtomicFile; throws std::runtime_error naming the file and the reason.
    static void Write(const std::filesystem::path& path, std::span<const int16_t> samples, int sampleRate,
                      int channels = 1);
};

}  // namespace engine
