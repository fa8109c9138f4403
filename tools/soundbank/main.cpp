// soundbank: writes entries of the sound bank to WAV files, to listen to recipes while writing them.
//   soundbank --out DIR [--rate HZ] [NAME ...]     every entry (or the named ones) as DIR/NAME.wav
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundSynth.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Assets.h"

int main(int argc, char** argv) {
    CLI::App app{"Writes sound bank entries as WAV files"};
    std::filesystem::path out;
    std::filesystem::path assets;
    int rate = 44100;
    std::vector<std::string> names;
    app.add_option("--out", out, "folder for NAME.wav files")->required();
    app.add_option("--rate", rate, "sample rate in hertz")->check(CLI::Range(8000, 192000));
    app.add_option("--assets", assets, "content folder (default: the game's)");
    app.add_option("names", names, "entries to write (default: all)");
    CLI11_PARSE(app, argc, argv);

    engine::Assets::SetRoot(assets.empty() ? engine::Assets::FindDefaultRoot(argv[0]) : assets);
    try {
        const engine::SoundBank bank = engine::SoundBank::Load();
        std::filesystem::create_directories(out);
        for (const auto& recipe : bank.Recipes()) {
            if (!names.empty() && std::find(names.begin(), names.end(), recipe.name) == names.end()) continue;
            const auto start = std::chrono::steady_clock::now();
            const auto pcm = engine::SoundSynth::Render(recipe, rate);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            engine::WavFile::Write(out / (recipe.name + ".wav"), pcm, rate);
            std::printf("%-16s %7.3f s  peak %5.3f  loudness %5.3f  %6.1f ms\n", recipe.name.c_str(),
                        static_cast<double>(pcm.size()) / rate, engine::SoundSynth::Peak(pcm),
                        engine::SoundSynth::Loudness(pcm, rate), ms);
        }
        for (const auto& name : names)
            if (!bank.Find(name)) std::fprintf(stderr, "soundbank: no entry named \"%s\"\n", name.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soundbank: %s\n", e.what());
        return 1;
    }
    return 0;
}
