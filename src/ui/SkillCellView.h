#pragma once
// One battle skill on the card popup's skill tab: its picture and name, its power, and what the
// player can do with it now. A locked skill shows the level it opens at, or, once the player is
// one level short of it or past, its progress in videos and a button to watch the next one; the
// skill unlocks (and becomes the one in use) when enough have been watched, and PopupUnlockSkill
// celebrates it. An unlocked skill is upgraded one level for its gold price or, when the gold is
// short, ten levels for a video, up to level 100. Every payment goes through the purchase broker;
// a video that fails opens the "Video Ads not available" notice and changes nothing.
//
// The cell reads its record from the profile each time (User::GetSkill), so a profile loaded
// again under it is never read through a stale pointer.
#include "data/ItemID.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/SkillUpgrade.h"

class UserSkill;

class SkillCellView : public engine::Component {
public:
    static constexpr std::int32_t kVideoLevels = SkillUpgrade::kVideoLevels;

    engine::Ref<engine::Image> iconSprite, iconHero, progressBar;
    engine::Ref<engine::Text> skillNameTxt, skillDmgTxt, progressText, lockText, txtLevel, txtGoldUpgrade,
        txtPlusPower, txtPower;
    engine::Ref<engine::Button> btnSelectSkill, btnAds, btnUpgrade;
    engine::Ref<engine::GameObject> selectedIcon, progressBarParent, textAds, maxLevelText;
    ItemID skillID = ItemID::None;

    // Builds a cell under `parent` (sized by its owner, 460 x 200 canvas units laid out).
    static engine::GameObject& BuildCell(engine::GameObject& parent);

    void SetData(ItemID skill, ItemID iconHeroID);
    // Locked, watchable or unlocked, from the profile as it is now; unlocks a skill whose videos
    // are all watched.
    void RefreshProgress();
    void RefreshTexts();
    // Whether the next video counts: locked and the level close enough.
    bool Watchable() const;
    void OnAds();
    void OnUpgrade();
    void OnSelectSkill();
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    UserSkill* Record() const;
    void OnUnlock();
    void OnItemChanged(ItemID, int) { RefreshProgress(); }
};
