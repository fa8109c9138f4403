#include "battle/ScreenOffers.h"

#include <algorithm>

#include "battle/ConQua.h"
#include "battle/GameManager.h"
#include "battle/LevelPrefab.h"
#include "battle/ScreenWidgets.h"
#include "battle/Slot.h"
#include "core/ILiveContent.h"
#include "core/SceneState.h"
#include "core/SoundManager.h"
#include "data/CharacterDataManager.h"
#include "data/ItemType.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "profile/BuyManager.h"
#include "profile/User.h"
#include "units/NumberUtils.h"
#include "units/SpineGraphicUtils.h"

void ScreenOffers::QuaBay() {
    screen_.randomReward = engine::Random::Range(2, 5);
    screen_.quaGold = (User::Instance()[ItemID::PlayingLevel] * 200 + 1000) * screen_.randomReward;
    for (const auto& chest : {screen_.conQuaLeft, screen_.conQuaRight, screen_.quaBox})
        ScreenWidgets::SetShown(chest, false);
    if (GameManager::isWinning) return;
    SoundManager::Play("SpawnQua");
    screen_.randomIndex = engine::Random::Range(0, 100);
    const bool left = screen_.randomIndex <= 50;
    engine::Button* chest = (left ? screen_.conQuaLeft : screen_.conQuaRight).get();
    for (const auto& label : {left ? screen_.conQuaLeftText : screen_.conQuaRightText, screen_.quaBoxText})
        if (engine::Text* text = label.get()) text->text = NumberUtils::ToKMB(screen_.quaGold);
    if (!chest) return;
    if (auto* flight = chest->gameObject().GetComponent<ConQua>())
        flight->Fly();
    else
        chest->gameObject().SetActive(true);
}

const CharacterData* ScreenOffers::FindInappUnitID(const std::vector<CharacterData>& list,
                                                   ItemID currentMaxID) {
    if (list.empty()) return nullptr;
    const auto current = std::find_if(list.begin(), list.end(),
                                      [currentMaxID](const auto& data) { return data.id == currentMaxID; });
    const std::int32_t from = current != list.end() ? current->mergeOrder : 0;
    const std::int32_t top = std::max_element(list.begin(), list.end(), [](const auto& a, const auto& b) {
                                 return a.mergeOrder < b.mergeOrder;
                             })->mergeOrder;
    const std::int32_t wanted = std::min(from + 2, top);
    const auto offered = std::find_if(list.begin(), list.end(),
                                      [wanted](const auto& data) { return data.mergeOrder == wanted; });
    return offered != list.end() ? &*offered : nullptr;
}

void ScreenOffers::GetInAppButtonAnim() {
    const CharacterDataManager& units = CharacterDataManager::Instance();
    ItemID bestMeele = ItemID::None, bestRange = ItemID::None;
    std::int32_t meeleOrder = -1, rangeOrder = -1;
    for (MainCharacter* unit : Vestrel::GameCore::ILiveContent::GetAll<MainCharacter>(
             [](MainCharacter& u) { return u.characterSide == CharacterSide::Player && u.hp() > 0; })) {
        const CharacterData* data = units.Get(unit->id);
        if (!data) continue;
        if (ItemType::IsMeele(unit->id) && data->mergeOrder > meeleOrder) {
            bestMeele = unit->id;
            meeleOrder = data->mergeOrder;
        } else if (ItemType::IsRange(unit->id) && data->mergeOrder > rangeOrder) {
            bestRange = unit->id;
            rangeOrder = data->mergeOrder;
        }
    }
    if (bestRange == ItemID::None) bestRange = ItemID::Danh_Xa_1;
    if (bestMeele == ItemID::None) bestMeele = ItemID::Danh_Gan_1;
    screen_.inAppRangeData = FindInappUnitID(units.rangesMergerOrder, bestRange);
    screen_.inAppMeleeData = FindInappUnitID(units.meelesMergerOrder, bestMeele);
    screen_.inAppRangeID = screen_.inAppRangeData ? screen_.inAppRangeData->id : ItemID::None;
    screen_.inAppMeleeID = screen_.inAppMeleeData ? screen_.inAppMeleeData->id : ItemID::None;
    if (engine::RectTransform* parent = screen_.rangeTf.get(); parent && screen_.inAppRangeData)
        ShowHeroGraphic(screen_.inAppRangeID, AnimID::Victory, parent->gameObject());
    if (engine::RectTransform* parent = screen_.meleeTf.get(); parent && screen_.inAppMeleeData)
        ShowHeroGraphic(screen_.inAppMeleeID, AnimID::Victory, parent->gameObject());
}

engine::SkeletonGraphic* ScreenOffers::ShowHeroGraphic(ItemID heroID, AnimID animID,
                                                       engine::GameObject& parent) {
    const std::int32_t skin = Korvel::Core::SceneState::theme == Korvel::Core::Theme::Noel ? 2 : 1;
    engine::SkeletonGraphic* hero = SpineGraphicUtils::SpawnRandomAnim(heroID, skin, animID, parent, 1);
    if (!hero) return nullptr;
    engine::Transform& t = hero->transform();
    t.localRotation = 0;
    t.localScale = {-1.4f, 1.4f, 1.4f};  // mirrored: the hero faces into the screen
    hero->raycastTarget = true;
    return hero;
}

void ScreenOffers::ShowOfferButtons(bool room) {
    const bool offers = room && User::Instance()[ItemID::PlayingLevel] >= GameScene::levelShowInApp;
    ScreenWidgets::SetShown(screen_.btnInAppMelee, offers);
    ScreenWidgets::SetShown(screen_.btnInAppRange, offers);
}

void ScreenOffers::OnBuyAdsRemove() {
    SoundManager::Play("BtnClick");
    engine::Ref<GameScene> self(&screen_);
    // The ad removal is the broker's to grant with the pack, so that a payment the store confirms
    // later, or after a restart, removes the ads as well.
    BuyManager::Instance().Buy(
        {{ItemID::pack_remove_ads, 0}}, {{ItemID::RemoveAds, 1}},
        [self](bool ok) {
            if (!ok) return;
            if (GameScene* screen = self.get()) ScreenWidgets::SetShown(screen->btnRemoveAds, false);
        },
        AdLocation::RemoveAds);
}

void ScreenOffers::ConnectPackUnits() {
    BuyManager::units = {.canPlace = &CanPlacePackUnit, .place = &PlacePackUnit};
}

Slot* ScreenOffers::PackSlot(ItemID unit) {
    return ItemType::IsRange(unit) ? GameScene::GetAvailableRangeSlot() : GameScene::GetAvailableMeleeSlot();
}

bool ScreenOffers::CanPlacePackUnit(ItemID unit) {
    GameScene* screen = GameScene::main();
    const GameManager* board = GameManager::Instance();
    if (!screen || !screen->map() || !board) return false;
    const GameState state = board->state();
    return (state == GameState::Prepare || state == GameState::Popup) && PackSlot(unit);
}

void ScreenOffers::PlacePackUnit(ItemID unit) {
    Slot* slot = PackSlot(unit);
    GameScene* screen = GameScene::main();
    LevelPrefab* board = screen ? screen->map() : nullptr;
    if (!slot || !board) {
        engine::Log::Error("Pack unit " + ToString(unit) + " has no slot to stand on");
        return;
    }
    const int2 pos = slot->position();
    SoundManager::Play("Spawn");
    if (board->SpawnContent(unit, pos, 1))
        User::Instance().AddContentDoiHinh(unit, pos);
    else
        engine::Log::Error("Pack unit " + ToString(unit) + " could not stand on the board");
}
