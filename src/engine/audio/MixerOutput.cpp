#include "engine/audio/MixerOutput.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/WavFile.h"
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
    Mix_QuerySpec(&frequency, &format, &channels);
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(kMusicChannels);
    deviceOpen = true;
    return std::make_unique<MixerOutput>(OpenKey{}, frequency > 0 ? frequency : kFrequency);
}

MixerOutput::MixerOutput(OpenKey, int rate)
    : rate(rate), soundVolume(MIX_MAX_VOLUME), musicVolume(MIX_MAX_VOLUME) {}

MixerOutput::~MixerOutput() {
    // Channels must stop before their chunks are freed.
    Mix_HaltChannel(-1);
    sounds.clear();
    music.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

MixerOutput::ChunkPtr MixerOutput::MakeChunk(const std::string& name, const std::vector<int16_t>& pcm) const {
    // Through a WAV so that SDL converts the mono bank to the device's channels and format.
    const std::vector<uint8_t> wav = WavFile::Encode(pcm, rate);
    ChunkPtr chunk(Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1));
    if (!chunk) Log::Warning("Sound player: \"" + name + "\" cannot be loaded (" + Mix_GetError() + ")");
    return chunk;
}

Mix_Chunk* MixerOutput::FindChunk(const std::unordered_map<std::string, ChunkPtr>& chunks,
                                  std::string_view name) const {
    const auto it = chunks.find(std::string(name));
    return it == chunks.end() ? nullptr : it->second.get();
}

void MixerOutput::AddChunk(std::unordered_map<std::string, ChunkPtr>& chunks, const std::string& name,
                           const std::vector<int16_t>& pcm, int volume) {
    if (ChunkPtr chunk = MakeChunk(name, pcm)) {
        Mix_VolumeChunk(chunk.get(), volume);
        chunks[name] = std::move(chunk);
    }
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
    AddChunk(sounds, name, pcm, soundVolume);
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
    for (auto& [name, chunk] : sounds) Mix_VolumeChunk(chunk.get(), soundVolume);
}

bool MixerOutput::HasMusic(std::string_view name) const { return FindChunk(music, name) != nullptr; }

void MixerOutput::AddMusic(const std::string& name, double, std::vector<int16_t> pcm) {
    AddChunk(music, name, pcm, musicVolume);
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
    for (auto& [name, chunk] : music) Mix_VolumeChunk(chunk.get(), musicVolume);
}

}  // namespace engine
