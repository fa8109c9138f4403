#include "profile/CollectionManager.h"

#include <algorithm>

#include "core/GameEvent.h"

void CollectionManager::Init() {
    std::optional<CollectionData> stored =
        DataPersistent::ReadDataExist<CollectionData>(Path, true, &report_);
    collectionData = stored ? std::move(*stored) : CollectionData::Fresh();
    Save();
    initialised_ = true;
}

UserCollection* CollectionManager::GetUserCollection(ItemID id) {
    auto& list = collectionData.userCollections;
    const auto it =
        std::find_if(list.begin(), list.end(), [id](const UserCollection& c) { return c.id == id; });
    return it == list.end() ? nullptr : &*it;
}

bool CollectionManager::SetClaimedCollection(ItemID id) {
    UserCollection* record = GetUserCollection(id);
    if (!record || !record->ReadyToClaim()) return false;
    record->isClaimed = true;
    Save();
    GameEvent::OnCollectionNotice.Invoke();
    return true;
}

int CollectionManager::ClaimableCount() const {
    return static_cast<int>(std::count_if(collectionData.userCollections.begin(),
                                          collectionData.userCollections.end(),
                                          [](const UserCollection& c) { return c.ReadyToClaim(); }));
}

void CollectionManager::Save() {
    if (DataPersistent::RefuseSave(report_, refusalLogged_, "claims are kept until the game closes")) return;
    DataPersistent::SaveData(Path, &collectionData, true);
}
