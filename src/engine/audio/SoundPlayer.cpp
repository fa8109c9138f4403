#include "engine/audio/SoundPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "engine/audio/MixerOutput.h"
#include "engine/audio/SilentOutput.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
float ClampVolume(float volume) { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

std::string Milliseconds(std::chrono::steady_clock::duration d) {
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()) + " ms";
}
}  // namespace

SoundPlayer::SoundPlayer() = default;
SoundPlayer::~SoundPlayer() { Shutdown(); }

double SoundPlayer::Now() const {
    if (config.clock) return config.clock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SoundPlayer::Init() { Init(Config{}); }

void SoundPlayer::Init(Config newConfig) {
    Shutdown();
    config = std::move(newConfig);
    try {
        bank = SoundBank::Load(config.bank);
    } catch (const AssetError& e) {
        Log::Error(std::string("Sound player: ") + e.what());
        bank = {};
    }
    if (!config.silent) output = MixerOutput::Open();
    if (!output) output = std::make_unique<SilentOutput>([this] { return Now(); });

    const auto started = std::chrono::steady_clock::now();
    const int rate = output->SampleRate(), channels = output->Channels();
    int sounds = 0;
    for (const SoundRecipe& recipe : bank.Recipes()) {
        if (recipe.music) {
            if (output->IsSilent()) {
                output->AddMusic(recipe.name, recipe.duration, {});
            } else {
                // The worker owns a copy: the bank may be replaced by a later Init.
                pendingMusic[recipe.name] = std::async(std::launch::async, [recipe, rate, channels] {
                    return SoundSynth::Render(recipe, rate, channels);
                });
            }
            continue;
        }
        output->AddSound(
            recipe.name, recipe.duration,
            output->IsSilent() ? std::vector<int16_t>{} : SoundSynth::Render(recipe, rate, channels));
        // Entries made now, so the first play of a sound in the middle of a battle allocates nothing.
        lastStart.emplace(recipe.name, -std::numeric_limits<double>::infinity());
        timesPlayed.emplace(recipe.name, 0);
        ++sounds;
    }
    output->SetMusicVolume(musicVolume);
    output->SetSoundVolume(soundVolume);
    if (output->IsSilent()) {
        Log::Info("Sound player: silent, " + std::to_string(sounds) + " sounds");
    } else {
        Log::Info("Sound player: " + std::to_string(rate) + " Hz, " + std::to_string(sounds) + " sounds in " +
                  Milliseconds(std::chrono::steady_clock::now() - started) + ", " +
                  std::to_string(pendingMusic.size()) + " music tracks in the background");
    }
}

void SoundPlayer::Shutdown() {
    // Waits for any worker still synthesising; its result is dropped.
    pendingMusic.clear();
    output.reset();
    bank = {};
    warned.clear();
    lastStart.clear();
    timesPlayed.clear();
    currentMusic.clear();
    musicPlaying = false;
}

void SoundPlayer::WarnOnce(std::string_view kind, std::string_view name) {
    if (warned.contains(name)) return;
    warned.emplace(name);
    Log::Warning("Sound player: no " + std::string(kind) + " named \"" + std::string(name) + "\"");
}

bool SoundPlayer::LoadMusic(const SoundRecipe& recipe) {
    if (output->HasMusic(recipe.name)) return true;
    const auto pending = pendingMusic.find(recipe.name);
    if (pending == pendingMusic.end()) return false;
    std::vector<int16_t> pcm;
    try {
        pcm = pending->second.get();
    } catch (const std::exception& e) {
        Log::Error("Sound player: music \"" + recipe.name + "\" could not be synthesised (" + e.what() + ")");
    }
    pendingMusic.erase(pending);
    if (!pcm.empty()) output->AddMusic(recipe.name, recipe.duration, std::move(pcm));
    return output->HasMusic(recipe.name);
}

void SoundPlayer::PlayMusic(std::string_view name) {
    if (!output) return;
    const SoundRecipe* recipe = bank.Find(name);
    if (!recipe || !recipe->music) {
        WarnOnce("music", name);
        return;
    }
    if (musicPlaying && currentMusic == name) return;
    if (!LoadMusic(*recipe)) return;
    output->StartMusic(name, musicPlaying ? kMusicCrossFade : kMusicFadeIn);
    currentMusic = name;
    musicPlaying = true;
}

void SoundPlayer::StopMusic() {
    if (!output || !musicPlaying) return;
    output->StopMusic(kMusicFadeOut);
    musicPlaying = false;
    currentMusic.clear();
}

void SoundPlayer::PlaySound(std::string_view name) {
    if (!output) return;
    const SoundRecipe* recipe = bank.Find(name);
    if (!recipe || recipe->music) {
        WarnOnce("sound", name);
        return;
    }
    const double now = Now();
    const auto last = lastStart.find(name);
    if (last != lastStart.end() && now - last->second < recipe->minInterval) return;
    if (output->PlayingCopies(name) >= recipe->maxCopies) return;
    if (!output->StartSound(name, recipe->loop)) return;
    lastStart[recipe->name] = now;
    ++timesPlayed[recipe->name];
}

void SoundPlayer::StopSound(std::string_view name) {
    if (output) output->StopSound(name);
}

void SoundPlayer::SetMusicVolume(float volume) {
    musicVolume = ClampVolume(volume);
    if (output) output->SetMusicVolume(musicVolume);
}

void SoundPlayer::SetSoundVolume(float volume) {
    soundVolume = ClampVolume(volume);
    if (output) output->SetSoundVolume(soundVolume);
}

int SoundPlayer::PlayingCopies(std::string_view name) const {
    return output ? output->PlayingCopies(name) : 0;
}

int SoundPlayer::TimesPlayed(std::string_view name) const {
    const auto it = timesPlayed.find(name);
    return it == timesPlayed.end() ? 0 : it->second;
}

}  // namespace engine
