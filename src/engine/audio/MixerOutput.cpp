#include "engine/audio/MixerOutput.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/Log.h"
#include "engine/platform/SharedLibrary.h"

namespace engine {
namespace {
bool deviceOpen = false;

// SDL_mixer and the codecs it pulls in load when a real audio device is first opened (see
// SharedLibrary); headless runs and most tests play through the silent output.
struct MixerLibrary {
    bool loaded = false;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_ReserveChannels) ReserveChannels = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&Mix_VolumeChunk) VolumeChunk = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_GetChunk) GetChunk = nullptr;
    decltype(&Mix_FadingChannel) FadingChannel = nullptr;
    decltype(&Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&Mix_FadeOutChannel) FadeOutChannel = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_FadeInChannel) FadeInChannel = nullptr;
};

const MixerLibrary& Mixer() {
    static const MixerLibrary mixer = [] {
        static SharedLibrary library("libSDL2_mixer-2.0.so.0");
        MixerLibrary m;
        m.loaded =
            library.Find("Mix_FreeChunk", m.FreeChunk) && library.Find("Mix_OpenAudio", m.OpenAudio) &&
            library.Find("Mix_QuerySpec", m.QuerySpec) && library.Find("Mix_CloseAudio", m.CloseAudio) &&
            library.Find("Mix_AllocateChannels", m.AllocateChannels) &&
            library.Find("Mix_ReserveChannels", m.ReserveChannels) &&
            library.Find("Mix_HaltChannel", m.HaltChannel) &&
            library.Find("Mix_QuickLoad_RAW", m.QuickLoad_RAW) &&
            library.Find("Mix_VolumeChunk", m.VolumeChunk) && library.Find("Mix_Playing", m.Playing) &&
            library.Find("Mix_GetChunk", m.GetChunk) && library.Find("Mix_FadingChannel", m.FadingChannel) &&
            library.Find("Mix_PlayChannel", m.PlayChannel) &&
            library.Find("Mix_FadeOutChannel", m.FadeOutChannel) && library.Find("Mix_Volume", m.Volume) &&
            library.Find("Mix_FadeInChannel", m.FadeInChannel);
        if (!m.loaded) Log::Warning("Sound player: " + library.error() + "; sounds are silent");
        return m;
    }();
    return mixer;
}

int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
int Milliseconds(double seconds) { return std::max(1, static_cast<int>(std::lround(seconds * 1000.0))); }
}  // namespace

void MixerOutput::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mixer().FreeChunk(chunk); }

std::unique_ptr<MixerOutput> MixerOutput::Open() {
    if (deviceOpen) {
        Log::Warning("Sound player: the audio device is already in use; this player is silent");
        return nullptr;
    }
    if (!Mixer().loaded) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Sound player: no audio (") + SDL_GetError() + "); sounds are silent");
        return nullptr;
    }
    if (Mixer().OpenAudio(kFrequency, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        Log::Warning(std::string("Sound player: no audio device (") + Mix_GetError() +
                     "); sounds are silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mixer().QuerySpec(&frequency, &format, &channels) == 0 || format != AUDIO_S16SYS || frequency <= 0 ||
        channels <= 0) {
        Log::Warning("Sound player: the audio device opened in an unexpected format; sounds are silent");
        Mixer().CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mixer().AllocateChannels(kChannels);
    Mixer().ReserveChannels(kMusicChannels);
    deviceOpen = true;
    return std::make_unique<MixerOutput>(OpenKey{}, frequency, channels);
}

MixerOutput::MixerOutput(OpenKey, int rate, int channels)
    : rate(rate), channels(channels), soundVolume(MIX_MAX_VOLUME), musicVolume(MIX_MAX_VOLUME) {}

MixerOutput::~MixerOutput() {
    // Channels must stop before their chunks are freed.
    Mixer().HaltChannel(-1);
    sounds.clear();
    music.clear();
    Mixer().CloseAudio();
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
    stored.chunk.reset(Mixer().QuickLoad_RAW(reinterpret_cast<Uint8*>(stored.pcm.data()),
                                             static_cast<Uint32>(stored.pcm.size() * sizeof(int16_t))));
    if (!stored.chunk) {
        Log::Warning("Sound player: \"" + name + "\" cannot be loaded (" + Mix_GetError() + ")");
        chunks.erase(name);
        return;
    }
    Mixer().VolumeChunk(stored.chunk.get(), volume);
}

int MixerOutput::SoundChannels(std::string_view name, const std::function<void(int)>& each) const {
    Mix_Chunk* chunk = FindChunk(sounds, name);
    int count = 0;
    for (int channel = kMusicChannels; chunk && channel < kChannels; ++channel) {
        // A channel fading out on StopSound is on its way out and no longer counts.
        if (Mixer().Playing(channel) && Mixer().GetChunk(channel) == chunk &&
            Mixer().FadingChannel(channel) != MIX_FADING_OUT) {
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
    return chunk && Mixer().PlayChannel(-1, chunk, loop ? -1 : 0) >= 0;
}

void MixerOutput::StopSound(std::string_view name) {
    // A short fade rather than a cut, which would click.
    SoundChannels(name, [](int channel) { Mixer().FadeOutChannel(channel, 30); });
}

int MixerOutput::PlayingCopies(std::string_view name) const { return SoundChannels(name, {}); }

void MixerOutput::SetSoundVolume(float volume) {
    soundVolume = MixerVolume(volume);
    for (auto& [name, stored] : sounds) Mixer().VolumeChunk(stored.chunk.get(), soundVolume);
}

bool MixerOutput::HasMusic(std::string_view name) const { return FindChunk(music, name) != nullptr; }

void MixerOutput::AddMusic(const std::string& name, double, std::vector<int16_t> pcm) {
    AddChunk(music, name, std::move(pcm), musicVolume);
}

void MixerOutput::StartMusic(std::string_view name, double fadeSeconds) {
    Mix_Chunk* chunk = FindChunk(music, name);
    if (!chunk) return;
    if (musicChannel >= 0) Mixer().FadeOutChannel(musicChannel, Milliseconds(fadeSeconds));
    // A free music channel, so that whatever is still fading out finishes its fade; with both
    // busy (a third change within one fade) the older fade is cut short.
    int next = musicChannel == 0 ? 1 : 0;
    for (int channel = 0; channel < kMusicChannels; ++channel)
        if (channel != musicChannel && !Mixer().Playing(channel)) next = channel;
    Mixer().HaltChannel(next);
    Mixer().Volume(next, MIX_MAX_VOLUME);
    musicChannel = Mixer().FadeInChannel(next, chunk, -1, Milliseconds(fadeSeconds));
}

void MixerOutput::StopMusic(double fadeSeconds) {
    if (musicChannel >= 0) Mixer().FadeOutChannel(musicChannel, Milliseconds(fadeSeconds));
    musicChannel = -1;
}

void MixerOutput::SetMusicVolume(float volume) {
    musicVolume = MixerVolume(volume);
    for (auto& [name, stored] : music) Mixer().VolumeChunk(stored.chunk.get(), musicVolume);
}

}  // namespace engine
