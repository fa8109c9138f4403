#include "profile/User.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "core/GameEvent.h"
#include "core/SoundManager.h"
#include "data/ContentRecord.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "profile/SkillTable.h"
#include "profile/UserAnalytics.h"
#include "profile/UserDataFormat.h"
#include "profile/VibrateManager.h"

namespace {
constexpr std::int32_t kStartingGold = 512;

// Placements are reported by their bare name; a number the ad layer does not name goes as a number.
std::string PlacementName(AdLocation location) {
    const std::string_view name = ToString(location);
    return name.empty() ? std::to_string(static_cast<int>(location)) : std::string(name);
}

// The first record of the id, or nothing.
template <class Record>
const Record* FirstOf(const std::vector<Record>& records, ItemID id) {
    const auto it =
        std::find_if(records.begin(), records.end(), [id](const Record& r) { return r.id == id; });
    return it != records.end() ? &*it : nullptr;
}
}  // namespace

std::int32_t User::Saturated(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

User::User() {
    try {
        defaultItems = LoadDefaultItems();
    } catch (const engine::AssetError& e) {
        // Without the defaults a profile still works: the settings read as off until written.
        engine::Log::Error(e.what());
    }
}

User& User::Instance() {
    static User user;
    return user;
}

std::vector<ItemValue> User::LoadDefaultItems(std::string_view resource) {
    const nlohmann::json json = engine::Assets::ReadJson(resource);
    const ContentReader reader(engine::Assets::Resolve(resource).string());
    ContentRecord in(reader, json, "");
    return in.ItemValues("defaultItems");
}

void User::Init() {
    if (initialised_) return;
    const std::map<ItemID, std::int32_t> early = std::move(data_.items);
    std::optional<UserData> stored = DataPersistent::ReadDataExist<UserData>(UserDataPath, true, &report_);
    initialised_ = true;
    if (stored) {
        data_ = std::move(*stored);  // repaired as it was decoded
    } else {
        data_ = UserData();
        data_.Init();
        Add(ItemID::Gold, kStartingGold);
    }
    CheckDefaultItem();
    for (const auto& [id, value] : early) Set(id, value);
    if (data_.unpaidReward > 0) {
        engine::Log::Info("Paying the last battle's unpaid reward: " + std::to_string(data_.unpaidReward));
        PayReward(data_.unpaidReward);
    }
}

template <User::Keeping kind>
User::SaveKeeper<kind>::SaveKeeper() : generation_(Instance().generation_) {
    Instance().Keep(kind);
}

template <User::Keeping kind>
User::SaveKeeper<kind>::~SaveKeeper() {
    Instance().EndKeeping(kind, generation_);
}

template class User::SaveKeeper<User::Keeping::Action>;
template class User::SaveKeeper<User::Keeping::Flight>;

void User::Keep(Keeping kind) { ++(kind == Keeping::Action ? scopes_ : holds_); }

void User::EndKeeping(Keeping kind, std::uint64_t generation) {
    if (generation != generation_) return;
    --(kind == Keeping::Action ? scopes_ : holds_);
    // An action saves at its outermost end; a flight that ends inside an action leaves its save to
    // the action's end.
    if (scopes_ == 0) Flush();
}

void User::Save() {
    if (!initialised_) return;
    if (scopes_ > 0 || holds_ > 0) {
        savePending_ = true;
        return;
    }
    Write();
}

void User::Flush() {
    if (savePending_) Write();
}

void User::Write() {
    savePending_ = false;
    if (!initialised_) return;
    if (DataPersistent::RefuseSave(report_, refusedSaveLogged_, "playing on without saving")) return;
    ++savesWritten_;
    DataPersistent::SaveData(UserDataPath, &data_, true);
}

std::int32_t User::Get(ItemID id, AdLocation) const {
    const auto it = data_.items.find(id);
    return it == data_.items.end() ? 0 : it->second;
}

void User::Set(ItemID id, std::int32_t value, AdLocation location) {
    const auto it = data_.items.find(id);
    if (id == ItemID::Gold) LogGold(it == data_.items.end() ? 0 : it->second, value, location);
    if (it != data_.items.end()) {
        const std::int64_t gain = std::int64_t{value} - it->second;
        // An unchanged value counts as a spend of 0, as the reports have always had it.
        if (gain >= 1)
            Earn(id, Saturated(gain), location);
        else
            Spend(id, Saturated(-gain), location);
        it->second = value;
    } else {
        data_.items.emplace(id, value);
        Earn(id, value, location);
    }
    if (id == ItemID::days_playing) UserAnalytics::UserProperty("days_playing", std::to_string(value));
    if (id == ItemID::PlayingLevel) UserAnalytics::UserProperty("level_reach", std::to_string(value));
    Save();
    GameEvent::OnItemChanged.Invoke(id, value);
}

void User::LogGold(std::int32_t from, std::int32_t to, AdLocation location) {
    // Every change of the balance, so a player's log (and the soaks) can account for each coin.
    if (from == to) return;
    // Written into a buffer of its own: a coin landing logs one, and must not allocate.
    char line[160];
    int length = std::snprintf(line, sizeof line, "Gold %d -> %d", from, to);
    if (location != AdLocation::None) {
        const std::string place = PlacementName(location);
        length += std::snprintf(line + length, sizeof line - static_cast<size_t>(length), " at %.*s",
                                static_cast<int>(place.size()), place.data());
    }
    engine::Log::Info(std::string_view(line, std::min(static_cast<size_t>(length), sizeof line - 1)));
}

void User::Add(ItemID id, std::int64_t amount, AdLocation location) {
    Set(id, Saturated(std::int64_t{Get(id)} + amount), location);
}

void User::OweReward(std::int32_t gold) {
    const std::int32_t owed = std::max(gold, 0);
    if (owed == data_.unpaidReward) return;
    data_.unpaidReward = owed;
    Write();
}

void User::OweMore(std::int32_t gold) {
    if (gold <= 0) return;
    data_.unpaidReward = Saturated(std::int64_t{data_.unpaidReward} + gold);
    Write();
}

void User::OweReward(std::int32_t gold, ItemID id, std::int32_t value) {
    data_.unpaidReward = std::max(gold, 0);
    Set(id, value);
}

void User::PayReward(std::int32_t gold) {
    const std::int32_t paid = std::max(gold, 0);
    data_.unpaidReward = std::max(data_.unpaidReward - paid, 0);
    Add(ItemID::Gold, paid);  // saves the rest owed with the gold
}

void User::Earn(ItemID id, std::int32_t value, AdLocation location) {
    if (id != ItemID::Gold || location == AdLocation::None) return;
    UserAnalytics::EarnVirtualCurrency(id, value, PlacementName(location));
    UserAnalytics::UserProperty("total_earn", std::to_string(value));
}

void User::Spend(ItemID id, std::int32_t value, AdLocation location) {
    if (id != ItemID::Gold || location == AdLocation::None) return;
    UserAnalytics::SpendVirtualCurrency(id, value, PlacementName(location));
    UserAnalytics::UserProperty("total_spent", std::to_string(value));
}

void User::CheckDefaultItem() {
    for (const ItemValue& item : defaultItems) data_.items.try_emplace(item.item, item.value);
}

void User::WinRate(bool iswin) {
    if (iswin) {
        Add(ItemID::Win, 1);
        Add(ItemID::WinStreak, 1);
        SetWinMap(data_.map, Saturated(std::int64_t{GetWinMap(data_.map)} + 1));
    } else {
        Add(ItemID::Lose, 1);
        Set(ItemID::WinStreak, 0);
    }
    Add(ItemID::PlayingLevel, 1);
}

std::int32_t User::GetWinMap(std::int32_t map) const {
    const auto it = data_.winCountMap.find(map);
    return it == data_.winCountMap.end() ? 0 : it->second;
}

void User::SetWinMap(std::int32_t map, std::int32_t winCount) {
    data_.winCountMap[map] = winCount;
    Save();
}

// The counter write has saved already; a second save of the same bytes would only push the
// previous copy out of the backup.
void User::SetEnableMusic(bool value) {
    Set(ItemID::Music, value ? 1 : 0);
    if (SoundManager* sound = SoundManager::main()) sound->SetMusicVolume(value ? 1.0f : 0.0f);
}

void User::SetEnableSound(bool value) {
    Set(ItemID::Sound, value ? 1 : 0);
    if (SoundManager* sound = SoundManager::main()) sound->SetSoundVolume(value ? 1.0f : 0.0f);
}

void User::SetEnableVibrate(bool value) {
    Set(ItemID::Vibrate, value ? 1 : 0);
    VibrateManager::Instance()->Init();
}

void User::AddContentDoiHinh(ItemID content, int2 pos) {
    data_.doiHinh.quanIDs.push_back(content);
    data_.doiHinh.quanSlots.push_back(pos);
    Save();
    GameEvent::OnDoiHinhChanged.Invoke();
}

void User::SetUsingHero(ItemID value) {
    if (value == data_.usingHero) return;
    data_.usingHero = value;
    GameEvent::OnChangeUsingHero.Invoke(value);
    Save();
}

void User::SetUsingSkill(ItemID value) {
    if (value == data_._usingSkill) return;
    data_._usingSkill = value;
    GameEvent::OnchangeUsingSkill.Invoke(value);
    Save();
}

bool User::IsCompletedTutID(TutID tutID) const {
    const auto& done = data_.completedTutID;
    return std::find(done.begin(), done.end(), static_cast<std::int32_t>(tutID)) != done.end();
}

void User::SetCompletedTutID(TutID tutID) {
    engine::Log::Info(std::string("+++++++++++ Complete Tut ") + ToString(tutID));
    data_.completedTutID.push_back(static_cast<std::int32_t>(tutID));
    Save();
}

const UserHero* User::GetHero(ItemID id) const { return FirstOf(data_.heroes, id); }

UserHero* User::GetHero(ItemID id) { return const_cast<UserHero*>(std::as_const(*this).GetHero(id)); }

void User::UnlockHero(ItemID id) {
    UserHero* hero = GetHero(id);
    if (!hero) {
        engine::Log::Warning("UnlockHero: the profile has no record of " + ToString(id));
        return;
    }
    hero->SetUnlocked(true);
    GameEvent::OnCollectionNotice.Invoke();
}

void User::UpLevelHero(ItemID id) {
    const SaveScope once;
    if (UserHero* hero = GetHero(id)) hero->SetLevel(hero->Level() + 1);
}

void User::UpStarHero(ItemID id) {
    UserHero* hero = GetHero(id);
    if (!hero) return;
    const SaveScope once;
    hero->SetUpStarCount(hero->UpStarCount() + 1);
    hero->SetCurMaxLevel(std::min(hero->CurMaxLevel() + UserHero::MaxLevelUpgrade, UserHero::AllMaxLevel));
    GameEvent::OnUpStarHero.Invoke(id);
}

const UserSkill* User::GetSkill(ItemID id) const { return FirstOf(data_.skills, id); }

UserSkill* User::GetSkill(ItemID id) { return const_cast<UserSkill*>(std::as_const(*this).GetSkill(id)); }

void User::UnlockSkill(ItemID id) {
    if (UserSkill* skill = GetSkill(id)) skill->SetUnlocked(true);
}

void User::OneTimeUnlockSkill(ItemID id) {
    if (UserSkill* skill = GetSkill(id)) {
        skill->oneTimeUnlock = true;
        Save();
    }
}

void User::UpgradeSkill(ItemID id) {
    if (UserSkill* skill = GetSkill(id)) skill->SetCurrentLevel(skill->CurrentLevel() + 1);
}

void User::UpgradeSkillForGold(ItemID id) {
    UserSkill* skill = GetSkill(id);
    if (!skill) return;
    const SaveScope once;
    UpgradeSkill(id);
    skill->SetGoldUpgrade(skill->GoldUpgrade() + skill->GetGoldInc());
}

void User::SetNextSkill(std::int32_t value) {
    if (value >= static_cast<std::int32_t>(SkillTable::dictSkillsInfo.size()))
        data_.nextSkill = 0;
    else if (value > 0)
        data_.nextSkill = value;
}

void User::ResetForTests() {
    ++generation_;
    scopes_ = holds_ = 0;
    savePending_ = false;
    savesWritten_ = 0;
    data_ = UserData();
    initialised_ = false;
    report_ = {};
    refusedSaveLogged_ = false;
    DataPersistent::ResetSaveFailures();
}
