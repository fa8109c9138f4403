#pragma once
// MainCharacter: one battle unit standing on a board slot. A pooled content item made from the
// unit template of its ItemID; it holds identity, side and the live hit points, and splits what it
// does among its modules (task controller, animation module, hit-point bar), found among its
// children. Whoever places a unit calls Setup right after the slot has taken it; damage comes in
// through GetHit (another unit) and GetHitBySkill (a player skill). A unit dies once, when its hp
// first reaches 0 or less, raising OnCharacterDie(side) and OnKillICE(unit) on the hub; its die
// task returns it to its pool.
//
// Lives in the global namespace because the event hub declares it there.
#include <vector>

#include "data/AnimID.h"
#include "data/CharacterData.h"
#include "data/CharacterSide.h"
#include "data/ItemID.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "units/BaseCharacter.h"
#include "units/BaseCharacterModule.h"
#include "units/Direction.h"

namespace engine {
class BoxCollider2D;
class Transform;
}  // namespace engine
class CharacterAnim;
class UserHero;

class MainCharacter : public Taviron::BaseCharacter {
public:
    // The board cell the unit stands on, set by the slot (the slot type lives in the board layer).
    // Named so because engine::Object::slot() is the handle slot every Ref reads.
    engine::Ref<engine::Component> boardSlot;
    CharacterSide characterSide = CharacterSide::Player;
    ItemID id = ItemID::None;
    UserHero* userHero = nullptr;
    std::vector<BaseCharacterModule*> subMachines;  // its own children's modules (template)
    int subMachineCount = 0;
    CharacterAnim* anim = nullptr;
    engine::Transform* boneBung = nullptr;  // belly point projectiles aim at
    engine::BoxCollider2D* collider2D = nullptr;
    AnimID appearAnim = AnimID::Idle;
    bool ignoreHit = false;
    Direction hitDirection = Direction::Right;
    int attackDirection = 0;  // AnimDirection value of the last hit

    // Found among the live objects without a cast (ILiveContent::As).
    using LiveKind = MainCharacter;
    static constexpr char kLiveKind = 0;

    MainCharacter();
    ~MainCharacter() override;

    void Setup(ItemID _id, AnimID animID);

    void Init() override;
    bool LoadConfigData() override;
    void OnUpdate() override;
    void ChangeState(State newState, State oldState = State::None, BaseCharacter* sender = nullptr,
                     const Taviron::StateTransferData* transferData = nullptr) override;
    void GetHit(MainCharacter* reason, int dmg, AnimDirection _attackDirection, ItemID hitFx,
                engine::Vec3 hitPos) override;
    void GetHitBySkill(int dmg, AnimDirection _attackDirection, ItemID hitFx, engine::Vec3 hitPos) override;
    void OnDie() override;

    template <class T>
    T* GetModule() const {
        for (BaseCharacterModule* module : subMachines)
            if (T* t = dynamic_cast<T*>(module)) return t;
        return nullptr;
    }

    bool IgnoreHit() const { return ignoreHit; }
    void SetIgnoreHit(bool value) { ignoreHit = value; }

    // Hub listeners (subscribed once, when the object first becomes active).
    void OnStartGame();
    void OnEndGame(bool isWin);
    void OnHpChanged();

    // The live hit points (0 before Setup).
    int hp() const { return data ? data->hp.Value() : 0; }
    // What a slot does when it takes the unit: the side and the physics layer of that side.
    void SetSide(CharacterSide side);
    // The point projectiles aim at: the belly point, or the unit's position without one.
    engine::Vec3 BellyPosition() const;
    // The damages its attacks strike with, appended to `out`: its attack, and the share of it a
    // special attack strikes with.
    void AttackDamages(std::vector<int>& out) const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ApplyGetHitReaction(MainCharacter* reason, int dmg, bool fromSkill, ItemID hitFx,
                             engine::Vec3 hitPos);
    CharacterData workingCopy_;
    std::uint32_t hpToken_ = 0;
    bool hpListening_ = false;
    bool subscribed_ = false;
};
