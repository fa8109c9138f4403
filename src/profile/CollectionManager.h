#pragma once
// The collection (a process-wide singleton on the managers object): eight unit tiers, each paying
// its gold once, after the player owns the tier's hero. Which rewards were paid is kept in its own
// file "CollectionManagerPath", saved whole, atomically and sealed after every claim
// (DataPersistent). A damaged file is moved aside and the previous copy tried; with no readable
// copy every tier starts unclaimed, and the profile is never touched.
//
//     CollectionManager::Instance()->Init();                          // once, at start-up
//     if (CollectionManager::Instance()->SetClaimedCollection(id)) pay(CollectionData::Reward(id));
#include <string_view>

#include "core/Singleton.h"
#include "profile/CollectionData.h"
#include "profile/DataPersistent.h"

class CollectionManager : public Singleton<CollectionManager> {
public:
    static constexpr std::string_view Path = "CollectionManagerPath";

    CollectionData collectionData;

    // Loads the file (or starts every tier unclaimed) and saves what it holds.
    void Init();
    bool initialised() const { return initialised_; }

    // The first record of that tier, or nothing.
    UserCollection* GetUserCollection(ItemID id);
    // Marks the tier claimed and saves. False (nothing changes) when the tier is not in the
    // collection, its hero is not owned yet or its reward was already paid: the caller pays only
    // on true, so a reward can never be paid twice.
    bool SetClaimedCollection(ItemID id);
    // Tiers whose hero is owned and whose reward is still unpaid (the battle screen's notice).
    int ClaimableCount() const;

    void Save();

    // What the last load found (tests, and the save notice).
    const DataPersistent::ReadReport& readReport() const { return report_; }

private:
    bool initialised_ = false;
    bool refusalLogged_ = false;
    DataPersistent::ReadReport report_;
};
