#include "Player.h"
#include "Scratch.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <map>
#include <vector>

#include "battle/GameManager.h"
#include "battle/GameScene.h"
#include "battle/LevelPrefab.h"
#include "battle/Slot.h"
#include "data/CharacterDataManager.h"
#include "data/ItemType.h"
#include "data/UpgradeType.h"
#include "engine/app/Frame.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "profile/BuyManager.h"
#include "profile/SkillTable.h"
#include "profile/SkillUpgrade.h"
#include "profile/User.h"
#include "profile/UserHero.h"
#include "profile/UserSkill.h"

namespace {

constexpr float kStep = 1 / 60.f;
constexpr int kMostPresses = 500;

// Tier of a unit, 1 for the first of its kind's merge order; 0 for no unit tier.
int Tier(ItemID id) {
    for (const auto* order : {&ItemType::meelesMergeOrder(), &ItemType::rangesMergeOrder()}) {
        const auto it = std::ranges::find(*order, id);
        if (it != order->end()) return static_cast<int>(it - order->begin()) + 1;
    }
    return 0;
}

// How well a slot suits a unit: melee as far forward as it goes, ranged as far back, each nearer the
// middle column first.
int Placing(const Slot& slot, ItemID id) {
    const int2 p = slot.position();
    const int row = ItemType::IsRange(id) ? -p.y : p.y;
    return row * 10 - std::abs(p.x - 2);
}

bool Shown(const engine::Ref<engine::Button>& ref) {
    const engine::Button* button = ref.get();
    return button && button->gameObject().activeInHierarchy();
}

std::vector<Slot*> PlayerSlotsWithUnits() {
    std::vector<Slot*> out;
    for (const auto& ref : Slot::allPlayerSlots)
        if (Slot* slot = ref.get(); slot && slot->content()) out.push_back(slot);
    return out;
}

// The player's side of the board as what merging made of it: per kind (melee, ranged), its worth
// in tier-one units. Merged as far as the player merges, a kind of worth w stands on the board as the
// binary digits of w below the top tier, plus one unit of the top tier per 2^(top - 1).
struct Holdings {
    std::array<std::int64_t, 2> worth{};
};

constexpr int kMeleeKind = 0, kRangedKind = 1;
// Purchases looked ahead before one is made: a board that no run of that many purchases keeps open
// is as good as full.
constexpr int kLookahead = 128;

Holdings HoldingsNow() {
    Holdings h;
    for (const Slot* slot : PlayerSlotsWithUnits()) {
        const ItemID id = slot->content()->id;
        if (const int tier = Tier(id); tier > 0)
            h.worth[ItemType::IsRange(id) ? kRangedKind : kMeleeKind] += std::int64_t{1} << (tier - 1);
    }
    return h;
}

int UnitsOf(std::int64_t worth, int topTier) {
    const int merging = std::min(topTier, static_cast<int>(ItemType::meelesMergeOrder().size())) - 1;
    const std::int64_t below = worth & ((std::int64_t{1} << merging) - 1);
    return std::popcount(static_cast<std::uint64_t>(below)) + static_cast<int>(worth >> merging);
}

int UnitsOf(const Holdings& h, int topTier) {
    return UnitsOf(h.worth[kMeleeKind], topTier) + UnitsOf(h.worth[kRangedKind], topTier);
}

// `count` tier-one units of `kind` come onto the board, each merged up before the next lands, while
// a slot is free for them (a unit paid for with no slot waits off the board).
Holdings Land(Holdings h, int kind, int count, int slots, int topTier) {
    for (int i = 0; i < count && UnitsOf(h, topTier) < slots; ++i) ++h.worth[static_cast<size_t>(kind)];
    return h;
}

// Whether the board can take `depth` more purchases, one after another, without filling every slot:
// a full board has no pair left to merge, so nothing can be bought onto it ever again. Purchases of
// the two kinds commute, so the boards open after d purchases are a row over the melee ones among
// them, each reached from an open board of the row before.
bool KeepsOpen(const Holdings& h, int slots, int depth, int topTier) {
    if (UnitsOf(h, topTier) >= slots) return false;
    std::vector<char> open{1};  // after d purchases, by the melee ones among them
    for (int d = 1; d <= depth; ++d) {
        std::vector<char> next(static_cast<size_t>(d) + 1, 0);
        bool any = false;
        for (int melee = 0; melee <= d; ++melee) {
            const bool reached = (melee < d && open[static_cast<size_t>(melee)]) ||
                                 (melee > 0 && open[static_cast<size_t>(melee - 1)]);
            const int units = UnitsOf(h.worth[kMeleeKind] + melee, topTier) +
                              UnitsOf(h.worth[kRangedKind] + d - melee, topTier);
            if (reached && units < slots) next[static_cast<size_t>(melee)] = any = true;
        }
        if (!any) return false;
        open = std::move(next);
    }
    return true;
}

}  // namespace

bool Player::Chance(double share) { return std::uniform_real_distribution<double>(0, 1)(rng_) < share; }

void Player::UnlockSkills() {
    if (!habits_.skills) return;
    for (const SkillInfo& row : SkillTable::dictSkillsInfo) {
        if (row.id == ItemID::Skill_None) continue;
        while (SkillUpgrade::Watchable(row.id) && !SkillUpgrade::ReadyToUnlock(row.id)) {
            bool watched = false;
            SkillUpgrade::WatchForUnlock(row.id, [&watched](bool ok) { watched = ok; });
            if (!watched) break;
            CountVideo();
        }
        if (SkillUpgrade::Watchable(row.id) && SkillUpgrade::ReadyToUnlock(row.id))
            SkillUpgrade::Unlock(row.id);
    }
}

std::int64_t Player::Upgrade(std::int64_t earned, std::int64_t spentBefore) {
    const std::int64_t spent = UpgradeCheapest(habits_.upgradeShare * static_cast<double>(earned) -
                                               static_cast<double>(spentBefore));
    // The card's upgrade button turns into a video when the gold is short of the price.
    if (const UserSkill* skill = CheapestSkill();
        skill && SkillUpgrade::ByVideo(skill->id) && Chance(habits_.skillVideo)) {
        bool watched = false;
        SkillUpgrade::Upgrade(skill->id, [&watched](bool ok) { watched = ok; });
        if (watched) CountVideo();
    }
    return spent;
}

std::int64_t Player::SpendWhenFull(GameScene& screen) {
    if (!habits_.upgradesWhenFull || Shown(screen.btnBuyMeele) || Shown(screen.btnBuyRange)) return 0;
    return UpgradeCheapest(static_cast<double>(User::Instance()[ItemID::Gold]));
}

void Player::Evolve() {
    if (!habits_.heroes) return;
    User& user = User::Instance();
    for (const CharacterData& data : CharacterDataManager::Instance().meelesMergerOrder)
        if (const UserHero* hero = user.GetHero(data.id); hero && hero->UpgradeType() == UpgradeType::Evolve)
            user.UpStarHero(data.id);
}

std::int64_t Player::UpgradeCheapest(double budget) {
    User& user = User::Instance();
    std::int64_t spent = 0;
    for (;;) {
        Evolve();
        // The cheapest step on offer: a hero level on the roster or a skill upgrade for gold.
        std::function<void(const BuyManager::Done&)> buy;
        std::int32_t price = 0;
        const auto offer = [&](std::int32_t cost, std::function<void(const BuyManager::Done&)> step) {
            if (!buy || cost < price) {
                price = cost;
                buy = std::move(step);
            }
        };
        if (habits_.heroes)
            for (const CharacterData& data : CharacterDataManager::Instance().meelesMergerOrder) {
                const UserHero* hero = user.GetHero(data.id);
                if (!hero || hero->UpgradeType() != UpgradeType::Level) continue;
                const std::int32_t cost =
                    data.GetUpgradeRequire(hero->Level() + 1, UpgradeType::Level)[ItemID::Gold];
                const ItemID id = data.id;
                offer(cost, [id, cost](const BuyManager::Done& done) {
                    BuyManager::Instance().Buy(
                        {{ItemID::Gold, static_cast<float>(cost)}}, {},
                        [id, done](bool ok) {
                            if (ok) User::Instance().UpLevelHero(id);
                            done(ok);
                        },
                        AdLocation::GoldUpLevelHero);
                });
            }
        if (const UserSkill* skill = CheapestSkill()) {
            const ItemID id = skill->id;
            offer(skill->GoldUpgrade(),
                  [id](const BuyManager::Done& done) { SkillUpgrade::Upgrade(id, done); });
        }
        if (!buy || static_cast<double>(spent + price) > budget || user[ItemID::Gold] < price) return spent;
        bool paid = false;
        buy([&paid](bool ok) { paid = ok; });
        if (!paid) return spent;
        spent += price;
    }
}

const UserSkill* Player::CheapestSkill() const {
    const User& user = User::Instance();
    const UserSkill* cheapest = nullptr;
    for (const SkillInfo& row : SkillTable::dictSkillsInfo) {
        const UserSkill* skill = row.id == ItemID::Skill_None ? nullptr : user.GetSkill(row.id);
        if (skill && SkillUpgrade::Upgradable(row.id) &&
            (!cheapest || skill->GoldUpgrade() < cheapest->GoldUpgrade()))
            cheapest = skill;
    }
    return cheapest;
}

void Player::Prepare(GameScene& screen, GameManager& manager, const std::function<void()>& settle) {
    int videosLeft = habits_.unitVideos;
    // A purchase that changes nothing must not keep the player pressing.
    for (int presses = 0; presses < kMostPresses; ++presses) {
        while (MergeOne(manager)) settle();
        if (!BuyOne(screen, videosLeft)) break;
        settle();
    }
}

void Player::Tutorial(GameScene& screen, GameManager& manager, bool ranged,
                      const std::function<void()>& settle) {
    const engine::Ref<engine::Button>& buy = ranged ? screen.btnBuyRange : screen.btnBuyMeele;
    if (!Shown(buy)) return;
    if (User::Instance()[ItemID::Gold] < (ranged ? screen.rangeGold : screen.meeleGold)) CountVideo();
    buy->Click();
    settle();
    if (MergeOne(manager)) settle();
}

void Player::PressBattle(GameScene& screen) {
    if (engine::Button* play = screen.btnPlay.get(); play && play->gameObject().activeInHierarchy())
        play->Click();
    else
        screen.OnStart();
}

bool Player::MergeOne(GameManager& manager) {
    std::map<ItemID, std::vector<Slot*>> equal;
    for (Slot* slot : PlayerSlotsWithUnits()) {
        const ItemID id = slot->content()->id;
        if (ItemType::CanMerge(id) && Tier(ItemType::NextMerge(id)) <= habits_.mergeUpTo)
            equal[id].push_back(slot);
    }
    std::vector<Slot*>* pair = nullptr;
    for (auto& [id, slots] : equal)
        if (slots.size() >= 2 && (!pair || Tier(id) < Tier(pair->front()->content()->id))) pair = &slots;
    if (!pair) return false;
    const ItemID id = pair->front()->content()->id;
    std::ranges::stable_sort(
        *pair, [id](const Slot* a, const Slot* b) { return Placing(*a, id) > Placing(*b, id); });
    Slot& to = *pair->front();
    Slot& from = *pair->back();
    Drag(manager, from, to);
    const MainCharacter* merged = to.content();
    return merged && merged->id == ItemType::NextMerge(id) && !from.content();
}

bool Player::BuyOne(GameScene& screen, int& videosLeft) {
    const std::int32_t gold = User::Instance()[ItemID::Gold];
    struct Offer {
        engine::Ref<engine::Button> button;
        std::int32_t price;
        bool keepsOpen;
    };
    // A purchase onto the last free slot that merges nothing leaves a board that can never take
    // another unit, and so, many purchases later, can the wrong mix of kinds: the player buys only
    // what keeps a slot open over the purchases to come, and waits for the gold when only a unit it
    // cannot pay for yet does. A board that is closing whatever comes is filled up.
    const Holdings now = HoldingsNow();
    const int slots = static_cast<int>(Slot::allPlayerSlots.size()), top = habits_.mergeUpTo;
    const auto keepsOpen = [&](int kind, std::int32_t price) {
        // Short of gold it is a video for two units.
        return KeepsOpen(Land(now, kind, gold < price ? 2 : 1, slots, top), slots, kLookahead, top);
    };
    std::vector<Offer> offers;
    if (Shown(screen.btnBuyMeele))
        offers.push_back({screen.btnBuyMeele, screen.meeleGold, keepsOpen(kMeleeKind, screen.meeleGold)});
    if (Shown(screen.btnBuyRange))
        offers.push_back({screen.btnBuyRange, screen.rangeGold, keepsOpen(kRangedKind, screen.rangeGold)});
    if (offers.empty()) return false;  // no free slot
    if (std::ranges::any_of(offers, &Offer::keepsOpen))
        std::erase_if(offers, [](const Offer& o) { return !o.keepsOpen; });
    else if (KeepsOpen(now, slots, kLookahead, top))
        return false;
    std::ranges::stable_sort(offers, {}, &Offer::price);
    for (const Offer& offer : offers)
        if (gold >= offer.price) {
            offer.button->Click();
            return true;
        }
    if (videosLeft <= 0) return false;
    --videosLeft;
    CountVideo();
    offers.front().button->Click();  // the screen shows it as a video for two units
    return true;
}

void Player::DrawMergeLine(GameManager& manager) {
    std::map<ItemID, std::vector<Slot*>> equal;
    for (Slot* slot : PlayerSlotsWithUnits()) equal[slot->content()->id].push_back(slot);
    const std::vector<Slot*>* line = nullptr;
    for (const auto& [id, slots] : equal)
        if (!line || slots.size() > line->size()) line = &slots;
    if (!line || line->size() < 2) return;
    std::vector<engine::Vec3> points;
    for (const Slot* slot : *line) points.push_back(slot->transform().position());
    Frame([&] { engine::Input::PointerDown(OnScreen(manager, points.front())); });
    for (size_t i = 1; i < points.size(); ++i)
        Frame([&] { engine::Input::PointerMove(OnScreen(manager, points[i])); });
    Frame([] { engine::Input::PointerUp(engine::Input::mousePosition()); });
}

void Player::Drag(GameManager& manager, Slot& from, Slot& to) {
    const engine::Vec3 start = from.transform().position(), end = to.transform().position();
    Frame([&] { engine::Input::PointerDown(OnScreen(manager, start)); });
    Frame([&] { engine::Input::PointerMove(OnScreen(manager, start + (end - start) * 0.5f)); });
    Frame([&] { engine::Input::PointerMove(OnScreen(manager, end)); });
    Frame([] { engine::Input::PointerUp(engine::Input::mousePosition()); });
}

void Player::Frame(const std::function<void()>& feed) {
    Scratch::Checkpoint();
    engine::Input::BeginFrame();
    if (feed) feed();
    engine::Frame::Step(kStep);
}

engine::Vec2 Player::OnScreen(const GameManager& manager, engine::Vec3 world) {
    const engine::Camera* camera = manager.mainCamera.get();
    return camera ? camera->WorldToScreen(world) : engine::Vec2{};
}
