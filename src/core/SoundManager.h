#pragma once
// The game's sound player: music tracks and sounds by name, with the music and sound volumes the
// settings control. One per process, reached through Assistant<SoundManager>::main().
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"

namespace engine {
class SoundPlayer;
}

class SoundManager : public Assistant<SoundManager> {
public:
    SoundManager();
    ~SoundManager();

    void Init();
    void PlayMusic(std::string_view name);
    void PlaySound(std::string_view name);
    // Ends a looping sound (the lucky spin's ticking) and every copy of it.
    void StopSound(std::string_view name);
    void StopMusic();
    void SetMusicVolume(float volume);
    void SetSoundVolume(float volume);
    engine::SoundPlayer& player() { return *player_; }

    // Plays a sound through the current sound manager, if there is one.
    static void Play(std::string_view name);
    static void Stop(std::string_view name);
    // One of `names` at random (a draw only when there is a choice), whether or not a sound
    // manager listens, so a silent run draws the same numbers as one with sound.
    static void PlayOneOf(const std::vector<std::string>& names);

private:
    std::unique_ptr<engine::SoundPlayer> player_;
};
