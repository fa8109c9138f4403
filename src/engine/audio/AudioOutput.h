#pragma once
// Where SoundPlayer's sounds go: the SDL_mixer device (MixerOutput) or the silent back end
// (SilentOutput) used when there is no device, in headless runs and in tests. The player keeps the
// game-facing state (names, copy limits, volumes, current music); an output only starts and stops
// what it is given. Only SoundPlayer calls it, always from the main thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // A silent output needs no PCM: Add* get an empty one and only the length counts.
    virtual bool IsSilent() const = 0;
    // The rate PCM handed to Add* must have, and how many channels it interleaves.
    virtual int SampleRate() const = 0;
    virtual int Channels() const = 0;

    virtual void AddSound(const std::string& name, double seconds, std::vector<int16_t> pcm) = 0;
    // False when the sound could not start (no free channel).
    virtual bool StartSound(std::string_view name, bool loop) = 0;
    virtual void StopSound(std::string_view name) = 0;
    virtual int PlayingCopies(std::string_view name) const = 0;
    virtual void SetSoundVolume(float volume) = 0;

    virtual bool HasMusic(std::string_view name) const = 0;
    virtual void AddMusic(const std::string& name, double seconds, std::vector<int16_t> pcm) = 0;
    // Loops `name`, fading it in while the previous track fades out.
    virtual void StartMusic(std::string_view name, double fadeSeconds) = 0;
    virtual void StopMusic(double fadeSeconds) = 0;
    virtual void SetMusicVolume(float volume) = 0;
};

}  // namespace engine
