#include "units/FxItem.h"

#include "core/SoundManager.h"
#include "engine/core/Random.h"

void FxItem::Initialize() {
    Taviron::Item::Initialize();
    if (!clips.empty())
        SoundManager::Play(
            clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))]);
}
