#include "core/SoundManager.h"

#include "engine/audio/SoundPlayer.h"

SoundManager::SoundManager() : player_(std::make_unique<engine::SoundPlayer>()) {}
SoundManager::~SoundManager() = default;

void SoundManager::Init() { player_->Init(); }
void SoundManager::PlayMusic(std::string_view name) { player_->PlayMusic(name); }
void SoundManager::PlaySound(std::string_view name) { player_->PlaySound(name); }
void SoundManager::StopMusic() { player_->StopMusic(); }
void SoundManager::SetMusicVolume(float volume) { player_->SetMusicVolume(volume); }
void SoundManager::SetSoundVolume(float volume) { player_->SetSoundVolume(volume); }

void SoundManager::Play(std::string_view name) {
    if (SoundManager* s = main()) s->PlaySound(name);
}
