#include "battle/UnitPurchase.h"

#include <algorithm>
#include <functional>
#include <string>

#include "battle/BattleScreenUi.h"
#include "battle/GameManager.h"
#include "battle/LevelPrefab.h"
#include "battle/ScreenWidgets.h"
#include "battle/Slot.h"
#include "core/PopupDoor.h"
#include "core/SoundManager.h"
#include "data/CharacterDataManager.h"
#include "data/SpriteManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "profile/BuyManager.h"
#include "profile/User.h"
#include "profile/VideoAds.h"
#include "units/NumberUtils.h"

namespace {
// The notice's string-table keys: "RETRY" / "Video Ads not available" in English.
constexpr const char* kVideoNoticeTitle = "common.retry";
constexpr const char* kVideoNoticeText = "notice.video_unavailable";
// The tutorial's landing slots of the first two battles.
constexpr int2 kTutorialMeelePos{2, 0}, kTutorialRangePos{0, 0};

bool InFormation(int2 pos) {
    const std::vector<int2>& taken = User::Instance().doiHinh().quanSlots;
    return std::find(taken.begin(), taken.end(), pos) != taken.end();
}

// The free player slot whose row wins `better`, the first in board order among equal rows.
template <class Better>
Slot* FreeSlotBy(Better better) {
    Slot* best = nullptr;
    for (const auto& ref : Slot::allPlayerSlots)
        if (Slot* slot = ref.get(); slot && !InFormation(slot->position()))
            if (!best || better(slot->position().y, best->position().y)) best = slot;
    return best;
}

// The lowest tier of a kind: the unit the buy button sells.
ItemID FirstTier(const std::vector<CharacterData>& list, ItemID fallback) {
    const auto lowest = std::min_element(
        list.begin(), list.end(), [](const auto& a, const auto& b) { return a.mergeOrder < b.mergeOrder; });
    return lowest != list.end() ? lowest->id : fallback;
}

std::string SpriteOf(ItemID id) {
    return std::string(SpriteManager::Instance().GetSprite(id, 0).value_or(""));
}

// The unit as the board will draw it: in the Noel theme it wears the Noel hat there too.
std::string UnitSpriteOf(ItemID id) {
    return std::string(SpriteManager::Instance().GetSpriteTheme(id).value_or(""));
}
}  // namespace

void UnitPurchase::Init() {
    const CharacterDataManager& units = CharacterDataManager::Instance();
    screen_.meeleID = FirstTier(units.meelesMergerOrder, ItemID::Danh_Gan_1);
    screen_.rangeID = FirstTier(units.rangesMergerOrder, ItemID::Danh_Xa_1);
    const User& user = User::Instance();
    screen_.meeleGold = user.GoldBuyMeele();
    screen_.rangeGold = user.GoldBuyRange();
}

bool UnitPurchase::Refresh() {
    const User& user = User::Instance();
    screen_.meeleGold = user.ThuaSlotMeeleAds() > 0 ? 0 : user.GoldBuyMeele();
    screen_.rangeGold = user.ThuaSlotRangeAds() > 0 ? 0 : user.GoldBuyRange();
    // The same answer as GetAvailableSlot, without a random draw at every refresh.
    const bool room = GetAvailableMeleeSlot() != nullptr;
    if (user.IsCompletedTutID(TutID::Level2) || !GameScene::tutorialHandlesBuyButtons) {
        ScreenWidgets::SetShown(screen_.btnBuyMeele, room);
        ScreenWidgets::SetShown(screen_.btnBuyRange, room);
    }
    ShowBuyButton(Kind::Meele);
    ShowBuyButton(Kind::Range);
    return room;
}

void UnitPurchase::ShowBuyButton(Kind kind) {
    const bool meele = kind == Kind::Meele;
    const std::int32_t price = meele ? screen_.meeleGold : screen_.rangeGold;
    const bool video = User::Instance()[ItemID::Gold] < price;
    const GameScene::BuyButtonShown now{meele ? screen_.meeleID : screen_.rangeID, price, video};
    GameScene::BuyButtonShown& shown = screen_.buyShown[meele ? 0 : 1];
    if (shown == now) return;
    shown = now;
    if (engine::Image* icon = (meele ? screen_.iconMeele : screen_.iconRange).get())
        icon->picture = UnitSpriteOf(meele ? screen_.meeleID : screen_.rangeID);
    if (engine::Image* icon = (meele ? screen_.iconPiceMeele : screen_.iconPiceRange).get())
        icon->picture = SpriteOf(video ? ItemID::Ads : ItemID::Gold);
    if (engine::Text* label = (meele ? screen_.txtGoldMeele : screen_.txtGoldRange).get()) {
        if (video)
            label->SetKey("battle.free");
        else
            label->text = NumberUtils::ToKMB(price);
    }
    ScreenWidgets::SetShown(meele ? screen_.extraMeele : screen_.extraRange, video);
    if (engine::Image* plate = (meele ? screen_.plateMeele : screen_.plateRange).get())
        plate->picture = video ? BattleScreenUi::kVideoPlate : BattleScreenUi::kGoldPlate;
    GameScene* screen = &screen_;
    if (meele)
        ScreenWidgets::Wire(screen_.btnBuyMeele,
                            [screen, video] { video ? screen->OnBuyAdsMeele() : screen->OnBuyMeele(); });
    else
        ScreenWidgets::Wire(screen_.btnBuyRange,
                            [screen, video] { video ? screen->OnBuyAdsRange() : screen->OnBuyRange(); });
}

Slot* UnitPurchase::GetAvailableSlot() {
    std::vector<Slot*> free;
    for (const auto& ref : Slot::allPlayerSlots)
        if (Slot* slot = ref.get(); slot && !InFormation(slot->position())) free.push_back(slot);
    if (free.empty()) return nullptr;
    return free[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(free.size())))];
}

Slot* UnitPurchase::GetAvailableMeleeSlot() { return FreeSlotBy(std::greater<>()); }
Slot* UnitPurchase::GetAvailableRangeSlot() { return FreeSlotBy(std::less<>()); }

void UnitPurchase::BuyWithGold(Kind kind) {
    SoundManager::Play("BtnClick");
    const bool meele = kind == Kind::Meele;
    if (GameManager::RefuseBuying(meele ? screen_.meeleID : screen_.rangeID))
        return;  // before anything is paid
    // The screen offers buying only with room; a press that races a full board pays nothing.
    if (!(meele ? GetAvailableMeleeSlot() : GetAvailableRangeSlot())) {
        engine::Log::Warning("No free slot: nothing bought");
        return;
    }
    // The broker takes the shown price, or names the shortage and takes nothing; the gold, the next
    // price and the unit reach the file in the broker's one save.
    const float price = static_cast<float>(meele ? screen_.meeleGold : screen_.rangeGold);
    engine::Log::Info("Buy " + std::string(ToString(meele ? screen_.meeleID : screen_.rangeID)) + " for " +
                      std::to_string(meele ? screen_.meeleGold : screen_.rangeGold) + " gold");
    engine::Ref<GameScene> self(&screen_);
    BuyManager::Instance().Buy(
        {{ItemID::Gold, price}}, {},
        [self, kind, meele](bool ok) {
            GameScene* screen = self.get();
            if (!ok || !screen) return;
            User& user = User::Instance();
            if (meele) {
                if (user.ThuaSlotMeeleAds() == 0)
                    user.SetGoldBuyMeele(user.GoldBuyMeele() + UserData::GoldInc);
                else
                    user.SetThuaSlotMeeleAds(0);
            } else {
                if (user.ThuaSlotRangeAds() == 0)
                    user.SetGoldBuyRange(user.GoldBuyRange() + UserData::GoldInc);
                else
                    user.SetThuaSlotRangeAds(0);
            }
            UnitPurchase(*screen).Claim(kind);
        },
        AdLocation::None);
}

void UnitPurchase::BuyWithVideo(Kind kind) {
    if (GameManager::RefuseBuying(kind == Kind::Meele ? screen_.meeleID : screen_.rangeID)) return;
    User::Instance().SetIsWatchAdsBuyUnit(true);
    SoundManager::Play("BtnClick");
    // The video ends later, from the frame loop: the screen may be gone by then.
    engine::Ref<GameScene> self(&screen_);
    VideoAds::ShowVideoReward(
        AdLocation::BuyMeele,
        [self, kind] {
            if (GameScene* screen = self.get()) {
                const User::SaveScope answer;  // both units (or the spares owed) in one save
                UnitPurchase(*screen).Claim(kind);
                UnitPurchase(*screen).Claim(kind);
            }
        },
        [] { PopupDoor::NoticeOf(kVideoNoticeTitle, kVideoNoticeText); });
}

void UnitPurchase::Claim(Kind kind) {
    const User::SaveScope claim;
    const bool meele = kind == Kind::Meele;
    User& user = User::Instance();
    Slot* slot = meele ? GetAvailableMeleeSlot() : GetAvailableRangeSlot();
    if (!slot) {
        if (user.IsWatchAdsBuyUnit()) {
            if (meele)
                user.SetThuaSlotMeeleAds(user.ThuaSlotMeeleAds() + 1);
            else
                user.SetThuaSlotRangeAds(user.ThuaSlotRangeAds() + 1);
            user.SetIsWatchAdsBuyUnit(false);
            screen_.Refresh();  // the owed unit makes the next one free
        } else {
            engine::Log::Warning("No free slot for a bought unit");
        }
        return;
    }
    int2 pos = slot->position();
    const int2 tutorialPos = meele ? kTutorialMeelePos : kTutorialRangePos;
    if (!user.IsCompletedTutID(meele ? TutID::Level2 : TutID::Level1) && !InFormation(tutorialPos))
        pos = tutorialPos;
    SoundManager::Play("Spawn");
    const ItemID id = meele ? screen_.meeleID : screen_.rangeID;
    LevelPrefab* board = screen_.map();
    if (!board || !board->SpawnContent(id, pos, 1)) {
        engine::Log::Error("Bought unit " + ToString(id) + " could not stand on the board");
        return;
    }
    user.AddContentDoiHinh(id, pos);
}
