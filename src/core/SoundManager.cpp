#include "core/SoundManager.h"

#include "engine/app/App.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/Random.h"

SoundManager::SoundManager() : player_(std::make_unique<engine::SoundPlayer>()) {}
SoundManager::~SoundManager() = default;

void SoundManager::Init() {
    // Headless and no-render runs play into the silent back end: nothing is heard, so nothing is
    // synthesised, and tests and simulations start at once.
    const engine::App* app = engine::App::Current();
    engine::SoundPlayer::Config config;
    config.silent = app && app->options().mode != engine::AppOptions::Mode::Window;
    player_->Init(config);
}
void SoundManager::PlayMusic(std::string_view name) { player_->PlayMusic(name); }
void SoundManager::PlaySound(std::string_view name) { player_->PlaySound(name); }
void SoundManager::StopSound(std::string_view name) { player_->StopSound(name); }
void SoundManager::StopMusic() { player_->StopMusic(); }
void SoundManager::SetMusicVolume(float volume) { player_->SetMusicVolume(volume); }
void SoundManager::SetSoundVolume(float volume) { player_->SetSoundVolume(volume); }

void SoundManager::Play(std::string_view name) {
    if (SoundManager* s = main()) s->PlaySound(name);
}

void SoundManager::Stop(std::string_view name) {
    if (SoundManager* s = main()) s->StopSound(name);
}

void SoundManager::PlayOneOf(const std::vector<std::string>& names) {
    if (names.empty()) return;
    const size_t pick =
        names.size() == 1 ? 0 : static_cast<size_t>(engine::Random::Range(0, static_cast<int>(names.size())));
    Play(names[pick]);
}
