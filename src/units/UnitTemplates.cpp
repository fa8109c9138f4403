#include "units/UnitTemplates.h"

#include <memory>
#include <set>
#include <string>

#include "core/Content.h"
#include "data/CharacterDataManager.h"
#include "data/ItemType.h"
#include "engine/anim/SkeletonCache.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SkeletonRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "units/BaseCharacterController.h"
#include "units/CharacterAnim.h"
#include "units/CharacterAttackTask.h"
#include "units/CharacterBadge.h"
#include "units/CharacterDieTask.h"
#include "units/CharacterEndGameTask.h"
#include "units/CharacterHitTask.h"
#include "units/CharacterHpBar.h"
#include "units/CharacterHpBarItem.h"
#include "units/CharacterMoveTask.h"
#include "units/CharacterStunTask.h"
#include "units/CharacterWaitForStart.h"
#include "units/DmgItem.h"
#include "units/I_AttackTask.h"
#include "units/ItemTemplates.h"
#include "units/JokerAttackTask.h"
#include "units/LAttackTask.h"
#include "units/MainCharacter.h"
#include "units/SkillTemplates.h"
#include "units/ThorAttackTask.h"
#include "units/V_AttackTask.h"
#include "units/W_AttackTask.h"

using engine::GameObject;
using engine::Vec3;
using Vestrel::GameCore::ContentEntry;

namespace {

constexpr float kUnitScale = 0.01f;

// Where a bone stands in the setup pose, in the unit's own space; the fallback without one.
Vec3 BoneOffset(const CharacterData& config, const std::string& name, Vec3 fallback) {
    if (name.empty() || config.spineData.dataAsset.empty()) return fallback;
    try {
        if (auto at = engine::SkeletonCache::SetupBonePosition(config.spineData.dataAsset, name))
            return {at->x * kUnitScale, at->y * kUnitScale, 0};
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
    return fallback;
}

Vec3 BoneOffset(const CharacterData& config, BoneID role, Vec3 fallback) {
    const BoneData* bone = config.GetBoneData(role);
    return bone ? BoneOffset(config, bone->name, fallback) : fallback;
}

std::string ConfigFile() { return engine::Assets::Resolve(CharacterDataManager::kResource).string(); }

// Why a configured unit cannot be drawn: its skeleton reference is missing or names a file that
// does not load; empty when it can.
std::string SkeletonFault(const CharacterData& config) {
    if (config.spineData.dataAsset.empty())
        return ConfigFile() + ": " + ToString(config.id) + ": field \"spineData.dataAsset\" is missing";
    std::string error;
    if (engine::SkeletonCache::TryGet(config.spineData.dataAsset, error)) return "";
    return error;
}

// A unit whose skeleton is broken content stays off the board rather than stopping the game; the
// content check names the same fault before it ships.
bool SkeletonLoads(const CharacterData& config) {
    const std::string fault = SkeletonFault(config);
    if (fault.empty()) return true;
    engine::Log::Error(fault + "; " + ToString(config.id) + " is left out");
    return false;
}

template <class T>
T& AddTask(GameObject& controller, const char* name) {
    return GameObject::Create(name, &controller).AddComponent<T>();
}

engine::Transform* HandPoint(GameObject& go, const char* name, Vec3 at) {
    GameObject& point = GameObject::Create(name, &go);
    point.transform().localPosition = at;
    return &point.transform();
}

template <class Task>
Task& AddSpecialAttack(GameObject& go, GameObject& controller, Vec3 launch) {
    auto& task = AddTask<Task>(controller, "Attack");
    task.loop = true;
    task.boneTay = HandPoint(go, "bone_tay", launch);
    return task;
}

// The attack the configuration names, with its hand points. A special attack launches from the
// weapon's muzzle where the skeleton has one; the blast glows there and keeps its hand.
void AddAttackTask(GameObject& go, GameObject& controller, const CharacterData& config) {
    const Vec3 hand = BoneOffset(config, BoneID::TayPhai, {0.3f, 0.5f, 0});
    const Vec3 handDown = BoneOffset(config, BoneID::TayTrai, {0.3f, 0.45f, 0});
    const Vec3 muzzle = BoneOffset(config, "muzzle", hand);
    switch (config.attackTask) {
        case AttackTaskID::I_AttackTask:
            AddSpecialAttack<Taviron::I_AttackTask>(go, controller, muzzle);
            return;
        case AttackTaskID::JokerAttackTask:
            AddSpecialAttack<Taviron::JokerAttackTask>(go, controller, muzzle).boneTayXuong =
                HandPoint(go, "bone_tay_xuong", handDown);
            return;
        case AttackTaskID::LAttackTask:
            AddSpecialAttack<Taviron::LAttackTask>(go, controller, muzzle);
            return;
        case AttackTaskID::V_AttackTask:
            AddSpecialAttack<Taviron::V_AttackTask>(go, controller, muzzle);
            return;
        case AttackTaskID::W_AttackTask:
            AddSpecialAttack<Taviron::W_AttackTask>(go, controller, muzzle);
            return;
        case AttackTaskID::ThorAttackTask:
            AddSpecialAttack<Taviron::ThorAttackTask>(go, controller, hand).boneVk =
                HandPoint(go, "bone_vk", muzzle);
            return;
        case AttackTaskID::CharacterAttackTask:
            break;
    }
    auto& attack = AddTask<Taviron::CharacterAttackTask>(controller, "Attack");
    attack.loop = true;
    attack.boneTay = HandPoint(go, "bone_tay", hand);
    attack.boneTayXuong = HandPoint(go, "bone_tay_xuong", handDown);
}

void BuildUnit(GameObject& go, const CharacterData& config, UnitTemplates::Options options,
               const std::shared_ptr<std::set<AnimID>>& reportedMisses) {
    auto& unit = go.AddComponent<MainCharacter>();
    unit.id = config.id;
    unit.dataSave = &config;
    auto& area = go.AddComponent<engine::BoxCollider2D>();
    area.isTrigger = true;
    area.size = {0.6f, 1.0f};
    area.offset = {0, 0.5f};
    unit.collider2D = &area;
    GameObject& belly = GameObject::Create("bone_bung", &go);
    belly.transform().localPosition = BoneOffset(config, BoneID::Bung, {0, 0.45f, 0});
    unit.boneBung = &belly.transform();

    GameObject& animObject = GameObject::Create("Anim", &go);
    if (options.skeletons && !config.spineData.dataAsset.empty()) {
        auto& skeleton = animObject.AddComponent<engine::SkeletonRenderer>(
            engine::SkeletonCache::Get(config.spineData.dataAsset));
        skeleton.unitScale = kUnitScale;
        skeleton.SetSortingLayer("Character");
        animObject.AddComponent<CharacterAnim>().anim = &skeleton;
    } else {
        animObject.AddComponent<CharacterAnim>();
    }
    animObject.GetComponent<CharacterAnim>()->reportedMisses = reportedMisses;

    GameObject& controllerObject = GameObject::Create("Controller", &go);
    auto& controller = controllerObject.AddComponent<Taviron::BaseCharacterController>();
    AddTask<Taviron::CharacterWaitForStart>(controllerObject, "WaitForStart");
    AddTask<Taviron::CharacterMoveTask>(controllerObject, "Move").loop = true;
    AddAttackTask(go, controllerObject, config);
    AddTask<Taviron::CharacterHitTask>(controllerObject, "Hit");
    AddTask<Taviron::CharacterStunTask>(controllerObject, "Stun");
    AddTask<Taviron::CharacterDieTask>(controllerObject, "Die");
    AddTask<Taviron::CharacterEndGameTask>(controllerObject, "EndGame");
    controller.CollectTasks();

    unit.subMachines = {animObject.GetComponent<CharacterAnim>(), &controller};
    if (options.visuals) {
        unit.subMachines.push_back(&GameObject::Create("HpBar", &go).AddComponent<CharacterHpBar>());
        unit.subMachines.push_back(&CharacterBadge::Build(go));
    }
}

void BuildHpBar(GameObject& go) {
    auto& bar = go.AddComponent<CharacterHpBarItem>();
    bar.id = ItemID::HpBar;
    auto& back = go.AddComponent<engine::SpriteRenderer>();
    back.size = {0.8f, 0.1f};
    back.color = engine::Color::Hex(0x1B1B1B);
    back.SetSortingLayer("Character");
    back.sortingOrder = 3000;
    GameObject& fill = GameObject::Create("Fill", &go);
    auto& fillPicture = fill.AddComponent<engine::SpriteRenderer>();
    fillPicture.size = {0.8f, 0.08f};
    fillPicture.pivot = {0, 0.5f};
    fill.transform().localPosition = {-0.4f, 0, 0};
    fillPicture.SetSortingLayer("Character");
    fillPicture.sortingOrder = 3001;
    bar.slider = &fillPicture;
}

void BuildDmgItem(GameObject& go) {
    auto& number = go.AddComponent<DmgItem>();
    number.id = ItemID::DmgItem;
    go.AddComponent<engine::RectTransform>().sizeDelta = {160, 50};
    GameObject& label = GameObject::Create("Text", &go);
    label.AddComponent<engine::RectTransform>().sizeDelta = {160, 50};
    number.txtValue = &label.AddComponent<engine::Text>("", 30);
    number.txtValue->outline = 2;
}

}  // namespace

const std::vector<ItemID>& UnitTemplates::ProjectileIDs() {
    static const std::vector<ItemID> ids{ItemID::Arrow,
                                         ItemID::Ki_Blast,
                                         ItemID::Rasengan,
                                         ItemID::I_Bullet,
                                         ItemID::New_I_Bullet,
                                         ItemID::JokerBullet,
                                         ItemID::ThorBullet,
                                         ItemID::LokiBullet,
                                         ItemID::U_Bullet,
                                         ItemID::SpiderMan_Bullet,
                                         ItemID::W_Bullet,
                                         ItemID::LaserBullet,
                                         ItemID::LaserLineRenderer,
                                         ItemID::Level10_Bullet,
                                         ItemID::Level9_bullet,
                                         ItemID::Level8_bullet,
                                         ItemID::Level7_bullet,
                                         ItemID::Level6_bullet,
                                         ItemID::Level5_bullet,
                                         ItemID::Level4_bullet,
                                         ItemID::Level3_bullet,
                                         ItemID::Level2_bullet};
    return ids;
}

const std::vector<ItemID>& UnitTemplates::EffectIDs() {
    static const std::vector<ItemID> ids{ItemID::Attack_fx_1,
                                         ItemID::Attack_fx_2,
                                         ItemID::Attack_fx_3,
                                         ItemID::Bullet_Destroy_fx_1,
                                         ItemID::Bullet_Destroy_fx_2,
                                         ItemID::A_Die_fx,
                                         ItemID::B_Die_fx,
                                         ItemID::G_Die_fx,
                                         ItemID::Loki_Bullet_Destroy,
                                         ItemID::I_Bullet_Destroy,
                                         ItemID::SpiderMan_Bullet_Destroy,
                                         ItemID::V_Hit_fx,
                                         ItemID::Thor_Tu_fx,
                                         ItemID::Vision_Tu_fx,
                                         ItemID::SpiderMan_Tu_fx,
                                         ItemID::Lv10_Tay_fx,
                                         ItemID::Lv9_Tay_fx,
                                         ItemID::Lv8_Tay_fx,
                                         ItemID::Lv7_Tay_fx,
                                         ItemID::Lv6_Tay_fx,
                                         ItemID::Lv5_Tay_fx,
                                         ItemID::Lv4_Tay_fx,
                                         ItemID::Lv3_Tay_fx,
                                         ItemID::Lv2_Tay_fx};
    return ids;
}

std::vector<ContentEntry> UnitTemplates::Entries(Options options) {
    std::vector<ContentEntry> entries;
    const CharacterDataManager& registry = CharacterDataManager::Instance();
    for (const auto* list : {&registry.meelesMergerOrder, &registry.rangesMergerOrder})
        for (const CharacterData& config : *list) {
            if (options.skeletons && !SkeletonLoads(config)) continue;
            const CharacterData* stored = &config;
            auto misses = std::make_shared<std::set<AnimID>>();
            entries.push_back(
                {{std::string(ToString(config.id)),
                  [stored, options, misses](GameObject& go) { BuildUnit(go, *stored, options, misses); }},
                 "units/" + std::string(ToString(config.id))});
        }
    for (ItemID id : ProjectileIDs())
        entries.push_back(
            {{std::string(ToString(id)),
              [id, options](GameObject& go) { ItemTemplates::BuildProjectile(go, id, options.visuals); }},
             "projectiles/" + std::string(ToString(id))});
    for (ItemID id : EffectIDs())
        entries.push_back(
            {{std::string(ToString(id)),
              [id, options](GameObject& go) { ItemTemplates::BuildEffect(go, id, options.visuals); }},
             "fx/" + std::string(ToString(id))});
    for (auto& entry : SkillTemplates::Entries(options.skeletons, options.visuals))
        entries.push_back(std::move(entry));
    if (options.visuals) {
        entries.push_back({{"HpBar", BuildHpBar}, "ui/HpBar"});
        entries.push_back({{"DmgItem", BuildDmgItem}, "ui/DmgItem"});
    }
    return entries;
}

std::string UnitTemplates::WhyNoTemplate(ItemID id) {
    using Vestrel::GameCore::Content;
    if (Content::GetPrefab<MainCharacter>([id](MainCharacter& unit) { return unit.id == id; })) return "";
    if (const std::string& failed = CharacterDataManager::LoadError(); !failed.empty()) return failed;
    const CharacterData* config = CharacterDataManager::Instance().Get(id);
    if (!config) return ConfigFile() + ": no unit configuration for " + ToString(id);
    if (std::string fault = SkeletonFault(*config); !fault.empty()) return fault;
    return "no unit template for " + ToString(id) + " in this scene";
}

MainCharacter* UnitTemplates::SpawnWithoutSetup(ItemID id) {
    using Vestrel::GameCore::Content;
    MainCharacter* model =
        Content::GetPrefab<MainCharacter>([id](MainCharacter& unit) { return unit.id == id; });
    if (!model) return nullptr;
    MainCharacter* unit = Content::Emit<MainCharacter>(model);
    if (unit) unit->transform().localScale = {1, 1, 1};
    return unit;
}

MainCharacter* UnitTemplates::Spawn(ItemID id, Vec3 position, CharacterSide side, float scale) {
    MainCharacter* unit = SpawnWithoutSetup(id);
    if (!unit) return nullptr;
    unit->transform().SetPosition(position);
    unit->transform().localScale = {scale, scale, scale};
    unit->SetSide(side);
    unit->Setup(id, AnimID::Idle);
    return unit;
}
