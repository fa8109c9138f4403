#pragma once
// The game's sound player: music tracks and sounds by name, with music and sound volumes. The
// start-up scene calls Init and then PlayMusic("Menu"); every part of the game plays its sounds by
// the names in assets/audio/bank.json ("BtnClick", "Merge", "Shoot", ...).
//
// There is no static Instance(): the game creates one SoundPlayer for the whole process and
// reaches it through its Assistant<SoundPlayer> accessor, and a test makes its own. Only one
// player at a time owns the audio device; another one opened meanwhile is silent.
//
// Like every device service it fails quietly: without an audio device (or when SDL's audio cannot
// start) it logs one line and uses the silent back end, which plays nothing but tracks what would
// play; a bank that cannot be read is logged and leaves the player with no entries. An unknown
// name logs one line, once per name, and plays nothing.
//
// Init synthesises every sound at once (about 15 ms on a desktop) and the music on worker threads,
// one per track; PlayMusic waits for its track only when the worker has not finished it yet (the
// "Menu" asked for right after Init waits some 50 ms; "Battle", later, not at all).
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/SoundBank.h"

namespace engine {

class SoundPlayer {
public:
    static constexpr double kMusicFadeIn = 0.5;
    static constexpr double kMusicCrossFade = 0.8;
    static constexpr double kMusicFadeOut = 0.3;

    struct Config {
        bool silent = false;  // use the silent back end without trying a device
        std::string bank = std::string(SoundBank::kDefaultPath);
        std::function<double()> clock;  // seconds; the steady clock when empty
    };

    SoundPlayer();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    void Init();
    void Init(Config config);
    // Stops everything and closes the device; Init may be called again. Volumes are kept.
    void Shutdown();

    // Loops the track, cross-fading from the one playing. The track already playing goes on.
    void PlayMusic(std::string_view name);
    void StopMusic();
    // Fire and forget; copies of one sound overlap up to the entry's "maxCopies", and a start
    // within "minInterval" of the previous one is dropped, so a burst of hits cannot clip. A
    // looping entry ("LuckySpin") plays until StopSound.
    void PlaySound(std::string_view name);
    void StopSound(std::string_view name);

    // 0..1; values outside are clamped and NaN counts as 0. Kept across Init and Shutdown.
    void SetMusicVolume(float volume);
    void SetSoundVolume(float volume);
    float MusicVolume() const { return musicVolume; }
    float SoundVolume() const { return soundVolume; }

    bool IsInitialised() const { return output != nullptr; }
    bool IsSilent() const { return !output || output->IsSilent(); }
    bool IsMusicPlaying() const { return musicPlaying; }
    // The track last started, empty after StopMusic.
    const std::string& CurrentMusic() const { return currentMusic; }
    int PlayingCopies(std::string_view name) const;
    // How many times the sound really started since Init (dropped starts do not count).
    int TimesPlayed(std::string_view name) const;
    const SoundBank& Bank() const { return bank; }

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    template <class T>
    using NameMap = std::unordered_map<std::string, T, NameHash, std::equal_to<>>;

    double Now() const;
    void WarnOnce(std::string_view kind, std::string_view name);
    bool LoadMusic(const SoundRecipe& recipe);

    Config config;
    SoundBank bank;
    std::unique_ptr<AudioOutput> output;
    NameMap<std::future<std::vector<int16_t>>> pendingMusic;
    std::unordered_set<std::string, NameHash, std::equal_to<>> warned;
    NameMap<double> lastStart;
    NameMap<int> timesPlayed;
    std::string currentMusic;
    bool musicPlaying = false;
    float musicVolume = 1.0f;
    float soundVolume = 1.0f;
};

}  // namespace engine
