#pragma once
// The silent back end: plays nothing but keeps track of what would be playing and for how long,
// so copy limits and music state behave as on a device. SoundPlayer falls back to it when no audio
// device opens; headless runs and tests use it directly. No PCM is needed, so nothing is
// synthesised for it.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

class SilentOutput : public AudioOutput {
public:
    // How many sounds may play at once, as on the device's channels.
    static constexpr int kVoices = 22;

    // `clock` gives seconds; sounds end when it passes their length.
    explicit SilentOutput(std::function<double()> clock);

    bool IsSilent() const override { return true; }
    int SampleRate() const override { return 0; }
    int Channels() const override { return 1; }

    void AddSound(const std::string& name, double seconds, std::vector<int16_t> pcm) override;
    bool StartSound(std::string_view name, bool loop) override;
    void StopSound(std::string_view name) override;
    int PlayingCopies(std::string_view name) const override;
    void SetSoundVolume(float) override {}

    bool HasMusic(std::string_view name) const override;
    void AddMusic(const std::string& name, double seconds, std::vector<int16_t> pcm) override;
    void StartMusic(std::string_view, double) override {}
    void StopMusic(double) override {}
    void SetMusicVolume(float) override {}

private:
    struct Playing {
        std::string name;
        double end;
    };
    void DropFinished();

    std::function<double()> clock;
    std::unordered_map<std::string, double> lengths;
    std::vector<std::string> music;
    std::vector<Playing> playing;
};

}  // namespace engine
