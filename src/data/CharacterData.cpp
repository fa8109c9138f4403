#include "data/CharacterData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace {

enum class SkinFilter { All, Skin0, Skin1, Skin2 };

SkinFilter FilterFor(std::int64_t upStar) {
    if (upStar < 0) return SkinFilter::All;
    if (upStar == 0) return SkinFilter::Skin0;
    if (upStar == 1) return SkinFilter::Skin1;
    return SkinFilter::Skin2;  // skin3 and skin4 are never consulted
}

template <class Marked>
bool Keeps(SkinFilter filter, const Marked& marked) {
    switch (filter) {
        case SkinFilter::All:
            return true;
        case SkinFilter::Skin0:
            return marked.skin0;
        case SkinFilter::Skin1:
            return marked.skin1;
        case SkinFilter::Skin2:
            return marked.skin2;
    }
    return true;
}

std::int32_t Truncate(float value) {
    if (std::isnan(value)) return 0;
    // Past the 32-bit range a cast is undefined; saturate instead.
    if (value >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// base + (0.05 x base + rate x steps) x steps + 0.5 x base x starSteps, all in float.
std::int32_t Grow(std::int32_t base, float rate, std::int32_t steps, std::int32_t starSteps) {
    const float b = static_cast<float>(base);
    const float s = static_cast<float>(steps);
    return Truncate(b + (0.05f * b + rate * s) * s + 0.5f * b * static_cast<float>(starSteps));
}

std::int32_t Saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::string AnimName(AnimID id) {
    const std::string_view name = ToString(id);
    return name.empty() ? std::to_string(static_cast<int>(id)) : std::string(name);
}

}  // namespace

CharacterData CharacterData::CreateInstance(CharacterSide side, std::int32_t star) const {
    CharacterData copy = *this;  // hp and moveSpeed copy their values, never the listeners
    copy.star = star;
    const SkinFilter filter = FilterFor(std::int64_t{star} - this->star);
    copy.animInfos.clear();
    copy.animInfos.reserve(animInfos.size());
    for (const AnimInfo& info : animInfos) {
        AnimInfo kept = info.Clone();
        std::erase_if(kept.animDatas, [filter](const AnimData& data) { return !Keeps(filter, data); });
        for (AnimData& data : kept.animDatas) {
            std::erase_if(data.effects,
                          [filter](const AnimEffect& effect) { return !Keeps(filter, effect); });
            data.id = kept.id;
            data.dmg = baseAtk;
        }
        copy.animInfos.push_back(std::move(kept));
    }
    copy.hp = Observable<std::int32_t>(baseHP);
    return copy;
}

const AnimInfo* CharacterData::GetAnimInfo(AnimID animID) const {
    for (const AnimInfo& info : animInfos)
        if (info.id == animID) return &info;
    engine::Log::Error(MissAnimLine(animID));
    return nullptr;
}

std::string CharacterData::MissAnimLine(AnimID animID) const {
    const std::string who = characterName.empty() ? ToString(id) : characterName;
    return "Miss anim " + AnimName(animID) + " in " + who;
}

std::int32_t CharacterData::GetTotalDmgLevel() const {
    const AnimInfo* attack = GetAnimInfo(AnimID::Attack);
    if (!attack || attack->animDatas.empty()) return baseAtk;
    return attack->animDatas.front().dmg;
}

const UpgradeData* CharacterData::GetUpgradeData(std::int32_t level) const {
    for (const UpgradeData& row : upgradeDatas)
        if (row.level == level) return &row;
    return nullptr;
}

const UpgradeRequireData* CharacterData::GetUpgradeRequireData(std::int32_t level, UpgradeType type) const {
    const UpgradeData* row = GetUpgradeData(level);
    return row ? row->GetUpLevelRequireData(type) : nullptr;
}

UpgradeRequire CharacterData::GetUpgradeRequire(std::int32_t level, UpgradeType type) const {
    UpgradeRequire require(id, level);
    const std::int32_t levelPrice =
        Saturate(std::int64_t{baseGoldLevelUp} + std::int64_t{level} * addGoldLevelup);
    if (type == UpgradeType::Unlock) {
        require.videoUnlock = videoUnlock;
        require.Set(ItemID::PlayingLevel, level_unlock_require);
        require.Set(ItemID::Gold, levelPrice);
    } else if (type == UpgradeType::Level) {
        require.Set(ItemID::Gold, levelPrice);
    }
    const UpgradeRequireData* step = GetUpgradeRequireData(level, type);
    if (!step) return require;
    for (const ItemValue& price : step->requires_) {
        // The registry refuses such rows when it is read; a table built in code still must not
        // grow a key that IsEnough would then test against an unrelated counter.
        if (!require.Add(price.item, price.value))
            engine::Log::Error("Upgrade of " + ToString(id) + " asks for " + ToString(price.item) +
                               ", which is not a price key");
    }
    return require;
}

void CharacterData::GenerateUpgradeDatas() {
    upgradeDatas.clear();
    const std::int32_t evolutions = std::min(soLanEvovle, kMaxSoLanEvovle);
    if (soLanEvovle > kMaxSoLanEvovle)
        engine::Log::Error("soLanEvovle of " + ToString(id) + " is above " + std::to_string(kMaxSoLanEvovle));
    const std::int32_t rows = evolutions + 1;
    for (std::int32_t i = 1; i <= rows; ++i) {
        UpgradeData row;
        row.level = 5 * i;
        row.requires_.push_back({UpgradeType::Level, {}, {{ItemID::HP, ModifyType::Percent, 0.1f}}});
        if (i < rows)
            row.requires_.push_back(
                {UpgradeType::Evolve, {{ItemID::Ads, 1}}, {{ItemID::Damage, ModifyType::Percent, 0.1f}}});
        upgradeDatas.push_back(std::move(row));
    }
}

void CharacterData::FillDerived(std::int32_t mergeIndex) {
    mergeOrder = mergeIndex;
    if (characterName.empty()) characterName = ToString(id);
    for (AnimInfo& info : animInfos)
        for (AnimData& data : info.animDatas) data.id = info.id;
}

void CharacterData::Validate(std::int32_t mergeIndex) {
    FillDerived(mergeIndex);
    GenerateUpgradeDatas();
}

std::int32_t CharacterData::HeroHP(std::int32_t heroStar, std::int32_t level) const {
    return Grow(baseHP, static_cast<float>(rateUpgradeHP), level, Saturate(std::int64_t{heroStar} - star));
}

std::int32_t CharacterData::HeroDamage(std::int32_t heroStar, std::int32_t level) const {
    return Grow(baseAtk, rateUpgradeAtk, level, Saturate(std::int64_t{heroStar} - star));
}

std::int32_t CharacterData::EnemyStrengthStep(std::int32_t level) const {
    if (enemyLvUpPerLevel < 1) return 1;
    return std::max(1, level / enemyLvUpPerLevel);
}

std::int32_t CharacterData::EnemyHP(std::int32_t level) const {
    const std::int32_t k = EnemyStrengthStep(level);
    return Grow(baseHP, static_cast<float>(rateUpgradeHP), k, k / 5 + 1);
}

std::int32_t CharacterData::EnemyDamage(std::int32_t level) const {
    const std::int32_t k = EnemyStrengthStep(level);
    return Grow(baseAtk, rateUpgradeAtk, k, k / 5 + 1);
}

std::string CharacterData::NameKey(ItemID id) { return "unit." + ToString(id); }
