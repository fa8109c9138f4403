#include "engine/audio/MixerOutput.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/Log.h"

namespace engine {
namespace {
bool deviceOpen = false;

int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
int Milliseconds(double seconds) { return std::max(1, static_cast<int>(std::lround(seconds * 1000.0))); }
}  // namespace

void MixerOutput::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

std::unique_ptr<MixerOutput> MixerOutput::Open() {
    if (deviceOpen) {
        Log::Warning("Sound player: the audio device is already in use; this player is silent");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Sound player: no audio (") + SDL_GetError() + "); sounds are silent");
        return nullptr;
    }
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        Log::Warning(std::string("Sound player: no audio device (") + Mix_GetError() +
                     "); sounds are silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || format != AUDIO_S16SYS || frequency <= 0 ||
        channels <= 0) {
        Log::Warning("Sound player: the audio device opened in an unexpected format; sounds are silent");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(kMusicChannels);
    deviceOpen = true;
    return std::make_unique<MixerOutput>(OpenKey{}, frequency, channels);
}

MixerOutput::MixerOutput(OpenKey, int rate, int channels)
    : rate(rate), channels(channels), soundVolume(MIX_MAX_VOLUME), musicVolume(MIX_MAX_VOLUME) {}

MixerOutput::~MixerOutput() {
    // Channels must stop before their chunks are freed.
    Mix_HaltChannel(-1);
    sounds.clear();
    music.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

Mix_Chunk* MixerOutput::FindChunk(const Chunks& chunks, std::string_view name) const {
    const auto it = chunks.find(std::string(name));
    return it == chunks.end() ? nullptr : it->second.chunk.get();
}

void MixerOutput::AddChunk(Chunks& chunks, const std::string& name, std::vector<int16_t> pcm, int volume) {
    if (pcm.empty()) return;
    // Moving the vector into the map keeps its buffer where the chunk points.
    Stored& stored = chunks[name];
    stored.chunk.reset();
    stored.pcm = std::move(pcm);
    stored.chunk.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(stored.pcm.data()),
                                         static_cast<Uint32>(stored.pcm.size() * sizeof(int16_t))));
    if (!stored.chunk) {
        Log::Warning("Sound player: \"" + name + "\" cannot be loaded (" + Mix_GetError() + ")");
        chunks.erase(name);
        return;
    }
    Mix_VolumeChunk(stored.chunk.get(), volume);
}

int MixerOutput::SoundChannels(std::string_view name, const std::function<void(int)>& each) const {
    Mix_Chunk* chunk = FindChunk(sounds, name);
    int count = 0;
    for (int channel = kMusicChannels; chunk && channel < kChannels; ++channel) {
        // A channel fading out on StopSound is on its way out and no longer counts.
        if (Mix_Playing(channel) && Mix_GetChunk(channel) == chunk &&
            Mix_FadingChannel(channel) != MIX_FADING_OUT) {
            ++count;
            if (each) each(channel);
        }
    }
    return count;
}

void MixerOutput::AddSound(const std::string& name, double, std::vector<int16_t> pcm) {
    AddChunk(sounds, name, std::move(pcm), soundVolume);
}

bool MixerOutput::StartSound(std::string_view name, bool loop) {
    Mix_Chunk* chunk = FindChunk(sounds, name);
    return chunk && Mix_PlayChannel(-1, chunk, loop ? -1 : 0) >= 0;
}

void MixerOutput::StopSound(std::string_view name) {
    // A short fade rather than a cut, which would click.
    SoundChannels(name, [](int channel) { Mix_FadeOutChannel(channel, 30); });
}

int MixerOutput::PlayingCopies(std::string_view name) const { return SoundChannels(name, {}); }

void MixerOutput::SetSoundVolume(float volume) {
    soundVolume = MixerVolume(volume);
    for (auto& [name, stored] : sounds) Mix_VolumeChunk(stored.chunk.get(), soundVolume);
}

bool MixerOutput::HasMusic(std::string_view name) const { return FindChunk(music, name) != nullptr; }

void MixerOutput::AddMusic(const std::string& name, double, std::vector<int16_t> pcm) {
    AddChunk(music, name, std::move(pcm), musicVolume);
}

void MixerOutput::StartMusic(std::string_view name, double fadeSeconds) {
    Mix_Chunk* chunk = FindChunk(music, name);
    if (!chunk) return;
    if (musicChannel >= 0) Mix_FadeOutChannel(musicChannel, Milliseconds(fadeSeconds));
    // A free music channel, so that whatever is still fading out finishes its fade; with both
    // busy (a third change within one fade) the older fade is cut short.
    int next = musicChannel == 0 ? 1 : 0;
    for (int channel = 0; channel < kMusicChannels; ++channel)
        if (channel != musicChannel && !Mix_Playing(channel)) next = channel;
    Mix_HaltChannel(next);
    Mix_Volume(next, MIX_MAX_VOLUME);
    musicChannel = Mix_FadeInChannel(next, chunk, -1, Milliseconds(fadeSeconds));
}

void MixerOutput::StopMusic(double fadeSeconds) {
    if (musicChannel >= 0) Mix_FadeOutChannel(musicChannel, Milliseconds(fadeSeconds));
    musicChannel = -1;
}

void MixerOutput::SetMusicVolume(float volume) {
    musicVolume = MixerVolume(volume);
    for (auto& [name, stored] : music) Mix_VolumeChunk(stored.chunk.get(), musicVolume);
}

}  // namespace engine
