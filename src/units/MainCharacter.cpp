#include "units/MainCharacter.h"

#include "core/ContentPoolable.h"
#include "core/GameEvent.h"
#include "core/PhysicsLayers.h"
#include "data/CharacterDataManager.h"
#include "data/ItemID.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "profile/User.h"
#include "units/BaseCharacterController.h"
#include "units/BattleStock.h"
#include "units/CharacterAnim.h"
#include "units/DirectionUtil.h"
#include "units/DmgItem.h"
#include "units/SpecialAttackTask.h"

using Vestrel::GameCore::ContentPoolable;

using engine::Vec3;

MainCharacter::MainCharacter() {
    liveKind_ = &kLiveKind;
    isQuery = true;
    queryIndexs = {QueryID::AllCharacter};
}

MainCharacter::~MainCharacter() = default;

void MainCharacter::Awake() {
    if (subscribed_) return;
    GameEvent::OnStartGame.Add(this, &MainCharacter::OnStartGame);
    GameEvent::OnEndGame.Add(this, &MainCharacter::OnEndGame);
    subscribed_ = true;
}

void MainCharacter::OnDestroy() {
    // A unit consumed by a merge is destroyed for good; its hub listeners must not outlive it.
    GameEvent::OnStartGame.Remove(this, &MainCharacter::OnStartGame);
    GameEvent::OnEndGame.Remove(this, &MainCharacter::OnEndGame);
    ILiveContentPoolable::OnDestroy();
}

void MainCharacter::Setup(ItemID _id, AnimID animID) {
    id = _id;
    appearAnim = animID;
    if (!dataSave || dataSave->id != _id) dataSave = CharacterDataManager::Instance().Get(_id);
    subMachineCount = static_cast<int>(subMachines.size());
    if (collider2D) collider2D->SetEnabled(true);
    BaseInit();
}

bool MainCharacter::LoadConfigData() {
    userHero = User::Instance().GetHero(id);
    if (hpListening_) workingCopy_.hp.RemoveListener(hpToken_);
    // Observable keeps its own listeners on assignment: the copy starts with none of the asset's.
    workingCopy_ = dataSave ? dataSave->CreateInstance(characterSide, 0) : CharacterData{};
    data = &workingCopy_;
    hpToken_ = workingCopy_.hp.AddListener([this](const std::int32_t&) { OnHpChanged(); });
    hpListening_ = true;
    return true;
}

void MainCharacter::Init() {
    for (BaseCharacterModule* module : subMachines) {
        module->SetRoot(this);
        module->BaseInit();
    }
    anim = GetModule<CharacterAnim>();
}

void MainCharacter::Update() { OnUpdate(); }

void MainCharacter::OnUpdate() {
    BaseCharacter::OnUpdate();
    for (BaseCharacterModule* module : subMachines) module->OnUpdate();
}

void MainCharacter::ChangeState(State newState, State oldState, BaseCharacter* sender,
                                const Taviron::StateTransferData* transferData) {
    BaseChangeState(newState, oldState, transferData);
    for (BaseCharacterModule* module : subMachines)
        module->ChangeState(newState, oldState, this, transferData);
}

void MainCharacter::OnStartGame() {
    // Pooled units wait inactive between battles and must not join one.
    if (!IsLive() || !IsInit) return;
    BattleStock::ForBoard(*this);
    ChangeState(State::Start, State::None);
}

void MainCharacter::OnEndGame(bool isWin) {
    if (!IsLive() || !IsInit) return;
    if (isWin && characterSide == CharacterSide::Player)
        ChangeState(State::Win, State::None);
    else if (!isWin && characterSide == CharacterSide::Enemy)
        ChangeState(State::Lose, State::None);
}

void MainCharacter::OnHpChanged() {
    if (data && data->hp.Value() <= 0) ChangeState(State::Die, State::None);
}

void MainCharacter::GetHit(MainCharacter* reason, int dmg, AnimDirection _attackDirection, ItemID hitFx,
                           Vec3 hitPos) {
    if (!data || data->hp.Value() <= 0) return;
    data->hp = data->hp.Value() - dmg;
    if (reason)
        hitDirection =
            reason->transform().position().x > transform().position().x ? Direction::Right : Direction::Left;
    else
        hitDirection = DirectionUtil::Opposite(anim ? anim->direction : Direction::Right);
    attackDirection = static_cast<int>(_attackDirection);
    for (BaseCharacterModule* module : subMachines)
        module->GetHit(reason, dmg, static_cast<AnimDirection>(attackDirection), ItemID::None, {});
    ApplyGetHitReaction(reason, dmg, false, hitFx, hitPos);
}

void MainCharacter::GetHitBySkill(int dmg, AnimDirection _attackDirection, ItemID hitFx, Vec3 hitPos) {
    if (!data || data->hp.Value() <= 0) return;
    data->hp = data->hp.Value() - dmg;
    hitDirection = Direction::Left;
    attackDirection = static_cast<int>(_attackDirection);
    for (BaseCharacterModule* module : subMachines)
        module->GetHitBySkill(dmg, static_cast<AnimDirection>(attackDirection), ItemID::None, {});
    ApplyGetHitReaction(nullptr, dmg, true, hitFx, hitPos);
}

void MainCharacter::ApplyGetHitReaction(MainCharacter* reason, int dmg, bool fromSkill, ItemID hitFx,
                                        Vec3 hitPos) {
    if (!fromSkill || dmg > 0)
        if (auto* number = dynamic_cast<DmgItem*>(ContentPoolable::Emit(ItemID::DmgItem)))
            number->Show(this, -dmg, hitDirection, false, false);
    if (hitFx != ItemID::None)
        if (Taviron::Item* fx = ContentPoolable::Emit(hitFx)) {
            const float s = engine::Random::Range(1.0f, 2.0f);
            fx->transform().localScale = {s, s, s};
            fx->transform().SetPosition(transform().position() + hitPos);
        }
}

void MainCharacter::OnDie() {
    if (collider2D) collider2D->SetEnabled(false);
    GameEvent::OnCharacterDie.Invoke(characterSide);
    GameEvent::OnKillICE.Invoke(this);
}

void MainCharacter::SetSide(CharacterSide side) {
    characterSide = side;
    gameObject().layer = PhysicsLayers::ForSide(static_cast<int>(side));
}

Vec3 MainCharacter::BellyPosition() const { return boneBung ? boneBung->position() : transform().position(); }

void MainCharacter::AttackDamages(std::vector<int>& out) const {
    if (!data) return;
    out.push_back(data->baseAtk);
    if (const auto* controller = GetModule<Taviron::BaseCharacterController>())
        for (const Taviron::CharacterTask* task : controller->taskList)
            if (const auto* special = dynamic_cast<const Taviron::SpecialAttackTask*>(task))
                out.push_back(special->StrikeDamage(data->baseAtk));
}
