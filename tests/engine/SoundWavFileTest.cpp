// WAV files as SDL itself reads them: the in-memory WAV the mixer loads and the files the
// soundbank tool writes must carry the right rate, channels, format and samples.
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include <unistd.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/audio/WavFile.h"

namespace engine {
namespace {

struct Loaded {
    SDL_AudioSpec format{};
    std::vector<int16_t> samples;
};

Loaded Load(SDL_RWops* source) {
    Loaded loaded;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(source, 1, &loaded.format, &buffer, &length)) {
        ADD_FAILURE() << SDL_GetError();
        return loaded;
    }
    loaded.samples.resize(length / 2);
    std::memcpy(loaded.samples.data(), buffer, length);
    SDL_FreeWAV(buffer);
    return loaded;
}

TEST(SoundWavFile, SdlReadsBackWhatWasEncoded) {
    const std::vector<int16_t> samples = {0, 1, -1, 32767, -32768, 1234, -4321, 0};
    const std::pair<int, int> cases[] = {{44100, 1}, {22050, 2}, {48000, 1}};
    for (const auto& [rate, channels] : cases) {
        const std::vector<uint8_t> wav = WavFile::Encode(samples, rate, channels);
        const Loaded loaded = Load(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())));
        EXPECT_EQ(loaded.format.freq, rate);
        EXPECT_EQ(loaded.format.channels, channels);
        EXPECT_EQ(loaded.format.format, AUDIO_S16LSB);
        EXPECT_EQ(loaded.samples, samples) << rate << " Hz, " << channels << " channels";
    }
}

TEST(SoundWavFile, WritesAFileOrSaysWhyNot) {
    const auto folder = std::filesystem::temp_directory_path() / ("ml-wav-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::vector<int16_t> samples(441, 1000);
    WavFile::Write(folder / "Coin.wav", samples, 44100);
    const Loaded loaded = Load(SDL_RWFromFile((folder / "Coin.wav").string().c_str(), "rb"));
    EXPECT_EQ(loaded.samples, samples);

    try {
        WavFile::Write(folder / "missing" / "Coin.wav", samples, 44100);
        ADD_FAILURE() << "no error for a folder that does not exist";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Coin.wav"), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine
