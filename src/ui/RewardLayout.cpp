#include "ui/RewardLayout.h"

#include <algorithm>
#include <string>

#include "data/ItemID.h"
#include "data/SpriteManager.h"
#include "engine/core/Log.h"
#include "engine/ui/Animator.h"
#include "engine/ui/UiFactory.h"
#include "ui/FxClaimItem.h"
#include "ui/PopupFrame.h"

using engine::GameObject;
using engine::Vec2;

std::string RewardLayout::SpriteOf(ItemID id) {
    return std::string(SpriteManager::Instance().GetIcon(id).value_or(""));
}

namespace {

engine::Text& Stat(GameObject& parent, Vec2 at, ItemID icon) {
    PopupFrame::Picture(parent, {0.5f, 0.5f}, at, {196, 56}, "art/ui/rewards/stat_plate.svg");
    PopupFrame::Picture(parent, {0.5f, 0.5f}, at + Vec2{-72, 2}, {50, 50}, RewardLayout::SpriteOf(icon));
    return PopupFrame::Label(parent, {0.5f, 0.5f}, at + Vec2{22, 2}, {130, 40}, "0", 32);
}
}  // namespace

RewardLayout::Stage RewardLayout::HeroStage(GameObject& parent, Vec2 at) {
    GameObject& rays =
        PopupFrame::Picture(parent, {0.5f, 0.5f}, at + Vec2{0, 10}, {400, 400}, kWarmRays).gameObject();
    Turn(rays, 24);
    PopupFrame::Picture(parent, {0.5f, 0.5f}, at + Vec2{0, -86}, {230, 86}, "art/ui/rewards/pedestal.svg");
    GameObject& hero =
        engine::UiFactory::CreateElement("heroTf", parent, {0.5f, 0.5f}, at + Vec2{0, 6}, {210, 210});
    return {&hero, &rays};
}

RewardLayout::Stats RewardLayout::StatRow(GameObject& parent, Vec2 at) {
    return {&Stat(parent, at + Vec2{-104, 0}, ItemID::Damage), &Stat(parent, at + Vec2{104, 0}, ItemID::HP)};
}

RewardLayout::GoldButton RewardLayout::VideoGoldButton(GameObject& parent, Vec2 at, Vec2 size) {
    GameObject& object = engine::UiFactory::CreateElement("btnAds", parent, {0.5f, 0.5f}, at, size);
    object.AddComponent<engine::Image>(PopupFrame::kPurple).preserveAspect = true;
    auto& button = object.AddComponent<engine::Button>();
    PopupFrame::Picture(object, {0, 0.5f}, {64, 5}, {50, 50}, SpriteOf(ItemID::Ads));
    GameObject& coin =
        PopupFrame::Picture(object, {0.5f, 0.5f}, {-22, 5}, {46, 46}, SpriteOf(ItemID::Gold)).gameObject();
    engine::Text& amount = PopupFrame::Label(object, {0.5f, 0.5f}, {58, 5}, {126, 48}, "+0", 38, false);
    amount.outline = 4;
    return {&button, &amount, coin.GetComponent<engine::RectTransform>()};
}

void RewardLayout::ShowTier(const engine::Ref<engine::Image>& badge, const CharacterData* unit) {
    engine::Image* image = badge.get();
    if (!image) return;
    image->gameObject().SetActive(unit != nullptr);
    if (unit) image->picture = "art/board/tier_" + std::to_string(unit->mergeOrder + 1) + ".svg";
}

void RewardLayout::LogPayment(Payment payment, AdLocation where) {
    const std::int32_t n = std::max<std::int32_t>(payment.instalments, 1);
    engine::Log::Info("Pay " + std::to_string(n * (payment.gold / n)) + " gold for " +
                      std::string(ToString(where)));
}

void RewardLayout::PayInInstalments(std::int32_t gold, std::int32_t instalments,
                                    const engine::Ref<engine::RectTransform>& from,
                                    std::function<void()> onClose) {
    FxClaimItem* flight = FxClaimItem::Instance();
    if (!flight) {  // no flight layer (a bare scene): the same payments, at once
        const std::int32_t n = std::max<std::int32_t>(instalments, 1);
        FxClaimItem::AddGold(n * (gold / n));
        if (onClose) onClose();
        return;
    }
    const engine::RectTransform* icon = from.get();
    flight->PayGold(gold, instalments,
                    icon ? FxClaimItem::ScreenPoint(*icon) : FxClaimItem::GoldCounterPoint(),
                    std::move(onClose));
}

void RewardLayout::Turn(GameObject& picture, float secondsPerTurn) {
    auto& animator = picture.AddComponent<engine::Animator>();
    engine::AnimatorState& turn = animator.AddState("Turn");
    turn.tracks = {engine::AnimatorTrack::Rotation(picture.transform(), 0, -360, secondsPerTurn)};
    turn.loop = true;
    animator.playOnEnable = "Turn";
}
