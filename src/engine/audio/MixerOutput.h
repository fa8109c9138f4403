#pragma once
// The SDL_mixer back end. Sounds are chunks on the free channels; music is a looping chunk on one
// of two reserved channels, so a track loops sample-exactly and a change of track cross-fades
// (the old one fades out on its channel while the new one fades in on the other). Volumes are set
// on the chunks, which leaves the channel volume to the fades. SoundPlayer opens it at Init; only
// one can be open at a time, as SDL_mixer has one device.
// The device always takes 16-bit samples (SDL_mixer converts for the hardware), so the bank's PCM,
// already interleaved for Channels(), becomes a chunk without a copy: a 30 s track arrives from
// its worker thread at no cost to the frame that starts it.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioOutput.h"

struct Mix_Chunk;

namespace engine {

class MixerOutput : public AudioOutput {
public:
    static constexpr int kChannels = 24;
    static constexpr int kMusicChannels = 2;  // the reserved channels 0 and 1
    static constexpr int kFrequency = 44100;
    static constexpr int kBufferFrames = 1024;

    // nullptr, after logging why, when SDL's audio or the device cannot be opened.
    static std::unique_ptr<MixerOutput> Open();
    // Only Open can make one: the object stands for the open device.
    class OpenKey {
        friend class MixerOutput;
        OpenKey() = default;
    };
    MixerOutput(OpenKey, int rate, int channels);
    ~MixerOutput() override;
    MixerOutput(const MixerOutput&) = delete;
    MixerOutput& operator=(const MixerOutput&) = delete;

    bool IsSilent() const override { return false; }
    int SampleRate() const override { return rate; }
    int Channels() const override { return channels; }

    void AddSound(const std::string& name, double seconds, std::vector<int16_t> pcm) override;
    bool StartSound(std::string_view name, bool loop) override;
    void StopSound(std::string_view name) override;
    int PlayingCopies(std::string_view name) const override;
    void SetSoundVolume(float volume) override;

    bool HasMusic(std::string_view name) const override;
    void AddMusic(const std::string& name, double seconds, std::vector<int16_t> pcm) override;
    void StartMusic(std::string_view name, double fadeSeconds) override;
    void StopMusic(double fadeSeconds) override;
    void SetMusicVolume(float volume) override;

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

    // A chunk plays straight from `pcm`, which therefore lives as long as it.
    struct Stored {
        std::vector<int16_t> pcm;
        ChunkPtr chunk;
    };
    using Chunks = std::unordered_map<std::string, Stored>;

    void AddChunk(Chunks& chunks, const std::string& name, std::vector<int16_t> pcm, int volume);
    // The channels playing sound `name`, each handed to `each` when given.
    int SoundChannels(std::string_view name, const std::function<void(int)>& each) const;
    Mix_Chunk* FindChunk(const Chunks& chunks, std::string_view name) const;

    int rate;
    int channels;
    int soundVolume;
    int musicVolume;
    int musicChannel = -1;  // the channel of the current track, -1 when none
    Chunks sounds;
    Chunks music;
};

}  // namespace engine
