// libFuzzer target for the content JSON readers: every configuration file the game reads through
// its content reader (the unit configurations, the sprite table, the level registry, the new
// profile's defaults, the sound bank) and the content check over the same document. Any JSON either
// reads or fails as broken content (an AssetError naming the file, the entry and the field): never
// another exception, a crash, a hang or undefined behaviour under the sanitizers. Each input goes
// through every reader, so one corpus serves them all.
#include <cstdint>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "battle/GridCreator.h"
#include "data/CharacterDataManager.h"
#include "data/ContentCheck.h"
#include "data/SpriteManager.h"
#include "engine/audio/SoundRecipeReader.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace {

// The shipped unit configurations, for the checks that compare the registry with them.
const CharacterDataManager* characters = nullptr;

template <class Read>
void Each(Read read) {
    try {
        read();
    } catch (const engine::AssetError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetQuiet(true);  // unknown fields are warned about, many a run
    engine::Assets::SetRoot(ML_ASSETS_DIR);
    characters = &CharacterDataManager::Instance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const nlohmann::json json = nlohmann::json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) return 0;
    Each([&] { (void)CharacterDataManager::FromJson(json, "CharacterDataManager.json"); });
    Each([&] {
        ContentCheck check;
        check.CheckSprites(SpriteManager::FromJson(json, "SpriteManager.json"), "SpriteManager.json", false);
    });
    Each([&] { (void)GridCreator::FromJson(json, "GridCreator.json"); });
    Each([&] { (void)engine::SoundRecipeReader::ReadBank(json, "bank.json"); });
    Each([&] {
        ContentCheck check;
        check.CheckGridCreator(json, *characters, "GridCreator.json");
        check.CheckUser(json, "User.json");
    });
    return 0;
}
