#include "profile/DoiHinh.h"

#include "data/CharacterDataManager.h"

std::optional<ItemID> DoiHinh::StrongestID(const std::vector<ItemID>& ids) {
    std::optional<ItemID> best;
    std::int32_t bestAtk = 0;
    for (ItemID id : ids) {
        const CharacterData* config = CharacterDataManager::Instance().Get(id);
        if (!config) continue;
        if (!best || config->baseAtk > bestAtk) {
            best = id;
            bestAtk = config->baseAtk;
        }
    }
    return best;
}
