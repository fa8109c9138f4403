// The shipped unit content: every configuration's skeletons load, their skins and bone roles are
// what the records say, and every animation record names an animation of its skeleton with the
// same length and hit moment. A generator run that drifts from the records fails here.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/CharacterDataManager.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonCache.h"
#include "engine/core/Assets.h"

using namespace engine;

namespace {
std::vector<const CharacterData*> AllUnits() {
    std::vector<const CharacterData*> out;
    const auto& manager = CharacterDataManager::Instance();
    for (const auto* list : {&manager.meelesMergerOrder, &manager.rangesMergerOrder})
        for (const CharacterData& data : *list) out.push_back(&data);
    return out;
}

std::string NameOf(const CharacterData& data) { return std::string(ToString(data.id)); }

bool ShownOnScreens(AnimID id) { return id == AnimID::Idle || id == AnimID::Victory || id == AnimID::UI; }
}  // namespace

TEST(UnitSkeletons, EverySkeletonLoadsWithTheRecordedSkinsAndBones) {
    const auto units = AllUnits();
    ASSERT_EQ(units.size(), 20u);
    for (const CharacterData* unit : units) {
        for (const SpineData* spine : {&unit->spineData, &unit->uiSpineData}) {
            SCOPED_TRACE(NameOf(*unit) + " " + spine->dataAsset);
            const SkeletonData* data = nullptr;
            ASSERT_NO_THROW(data = &SkeletonCache::Get(spine->dataAsset));
            // The theme rule picks entry 1, or entry 2 under Noel, only with exactly three names.
            ASSERT_EQ(spine->skins.size(), 3u);
            ASSERT_EQ(data->Skins().size(), spine->skins.size());
            for (size_t i = 0; i < spine->skins.size(); ++i)
                EXPECT_EQ(data->Skins()[i].Name(), spine->skins[i]);
            for (BoneID role :
                 {BoneID::TayTrai, BoneID::TayPhai, BoneID::ChanTrai, BoneID::ChanPhai, BoneID::Bung}) {
                const ::BoneData* bone = spine->GetBoneData(role);
                ASSERT_NE(bone, nullptr) << ToString(role);
                EXPECT_GE(data->FindBone(bone->name), 0) << ToString(role) << " " << bone->name;
            }
            // No skin leans on another: each shows a picture in every slot that has one.
            Skeleton skeleton(*data);
            for (const std::string& skin : spine->skins) {
                ASSERT_TRUE(skeleton.SetSkin(skin));
                skeleton.SetSlotsToSetupPose();
                for (int slot = 0; slot < static_cast<int>(data->Slots().size()); ++slot) {
                    if (data->Slots()[slot].attachmentName < 0) continue;
                    const int shown = skeleton.GetSlot(slot).attachment;
                    ASSERT_GE(shown, 0) << skin << " " << data->Slots()[slot].name;
                    EXPECT_TRUE(Assets::Exists(data->Attachments()[shown].picture))
                        << data->Attachments()[shown].picture;
                }
            }
        }
    }
}

TEST(UnitSkeletons, EveryRecordNamesAnAnimationOfItsSkeletonWithTheSameTiming) {
    for (const CharacterData* unit : AllUnits()) {
        SCOPED_TRACE(NameOf(*unit));
        const SkeletonData& battle = SkeletonCache::Get(unit->spineData.dataAsset);
        const SkeletonData& portrait = SkeletonCache::Get(unit->uiSpineData.dataAsset);
        for (const AnimInfo& info : unit->animInfos) {
            for (const AnimData& record : info.animDatas) {
                SCOPED_TRACE(std::string(ToString(info.id)) + " " + record.anim);
                const Animation* anim = battle.FindAnimation(record.anim);
                ASSERT_NE(anim, nullptr);
                if (ShownOnScreens(info.id)) {
                    EXPECT_NE(portrait.FindAnimation(record.anim), nullptr);
                }
                EXPECT_NEAR(record.duration, anim->Duration(), 1e-4f);
                const auto hit = anim->FirstEventTime("hit");
                if (info.id == AnimID::Attack) {
                    ASSERT_TRUE(hit.has_value()) << "an attack needs its hit moment";
                    // the task waits for the event time, doubled for the shooters that play at half
                    // speed (the standard attack and the fan of three): it must fit
                    const bool halfSpeed = unit->bulletID != ItemID::None &&
                                           (unit->attackTask == AttackTaskID::CharacterAttackTask ||
                                            unit->attackTask == AttackTaskID::JokerAttackTask);
                    const float wait = halfSpeed ? 2 * record.animEvent : record.animEvent;
                    EXPECT_LT(wait, anim->Duration());
                }
                EXPECT_NEAR(record.animEvent, hit.value_or(0.0f), 1e-4f);
                EXPECT_EQ(record.animEventNormal, record.animEvent);
                for (const AnimEffect& effect : record.effects) {
                    EXPECT_GE(battle.FindBone(effect.bone), 0) << effect.bone;
                    EXPECT_LE(effect.delay, anim->Duration());
                }
            }
        }
    }
}

TEST(UnitSkeletons, EveryUnitHasTheAnimationsItsTasksPlay) {
    struct Need {
        AnimID id;
        size_t atLeast;
    };
    // Two idles for the idle variety, two victories for the celebration's random pick.
    const Need needs[] = {{AnimID::Idle, 2}, {AnimID::Run, 1},     {AnimID::Attack, 1}, {AnimID::Hit, 1},
                          {AnimID::Die, 1},  {AnimID::Victory, 2}, {AnimID::UI, 1}};
    for (const CharacterData* unit : AllUnits())
        for (const Need& need : needs) {
            const AnimInfo* info = nullptr;
            for (const AnimInfo& candidate : unit->animInfos)
                if (candidate.id == need.id && !info) info = &candidate;
            ASSERT_NE(info, nullptr) << NameOf(*unit) << " " << ToString(need.id);
            EXPECT_GE(info->animDatas.size(), need.atLeast) << NameOf(*unit) << " " << ToString(need.id);
            // The waiting and attacking tasks ask for the Len variant.
            if (need.id == AnimID::Idle || need.id == AnimID::Attack) {
                EXPECT_EQ(info->animDatas.front().direction, AnimDirection::Len) << NameOf(*unit);
            }
        }
}

TEST(UnitSkeletons, HigherTiersStandTaller) {
    const auto& manager = CharacterDataManager::Instance();
    for (const auto* list : {&manager.meelesMergerOrder, &manager.rangesMergerOrder}) {
        float previous = 0;
        for (const CharacterData& data : *list) {
            const SkeletonData& skeleton = SkeletonCache::Get(data.spineData.dataAsset);
            const float scale = skeleton.Bones()[skeleton.FindBone("root")].scaleY;
            EXPECT_GT(scale, previous) << NameOf(data);
            previous = scale;
        }
    }
}
