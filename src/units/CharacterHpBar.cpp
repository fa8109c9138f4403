#include "units/CharacterHpBar.h"

#include "core/ContentPoolable.h"
#include "core/GameEvent.h"
#include "core/ILiveContent.h"
#include "data/ItemID.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "units/CharacterHpBarItem.h"
#include "units/MainCharacter.h"

using Vestrel::GameCore::ContentPoolable;

void CharacterHpBar::Init() {
    maxHP = data ? data->hp.Value() : 0;
    RemoveBar();
    if (auto* bar = dynamic_cast<CharacterHpBarItem*>(ContentPoolable::Emit(ItemID::HpBar))) {
        bar->gameObject().SetParent(&gameObject(), false);
        bar->transform().localPosition = offset;
        barItem = bar;
        slider = bar->slider ? &bar->slider->transform() : nullptr;
        if (root) bar->SetData(root->characterSide);
        bar->SetShown(allShown_);
    }
    OnHpChanged();
    StopListening();
    if (data) {
        hpToken_ = data->hp.AddListener([this](const std::int32_t&) { OnHpChanged(); });
        listening_ = true;
    }
    if (!subscribed_) {
        GameEvent::OnMerge.Add(this, &CharacterHpBar::OnMerge);
        subscribed_ = true;
    }
}

void CharacterHpBar::OnHpChanged() {
    if (!slider || !data || maxHP <= 0) return;
    slider->localScale = {static_cast<float>(data->hp.Value()) / static_cast<float>(maxHP), 1, 1};
}

void CharacterHpBar::OnMerge(MainCharacter* _root) {
    if (_root && _root == root) RemoveBar();
}

void CharacterHpBar::OnDie() {
    // The bar goes; the hit-point listener stays until the unit is set up again or destroyed (it
    // finds no bar to move). Removed here, inside the announcement of the fatal hit, it would copy
    // the listener list mid-battle.
    RemoveBar();
}

void CharacterHpBar::OnUpdate() {
    BaseCharacterModule::OnUpdate();
    if (!IsInit || GetState() == State::Die || !rootTf) return;
    if (CharacterHpBarItem* bar = barItem.get())
        bar->transform().localPosition = rootTf->localScale.x >= 1.1f ? engine::Vec3{0, 1.6f, 0} : offset;
}

void CharacterHpBar::OnDestroy() {
    GameEvent::OnMerge.Remove(this, &CharacterHpBar::OnMerge);
    StopListening();
}

void CharacterHpBar::StopListening() {
    if (listening_ && data) data->hp.RemoveListener(hpToken_);
    listening_ = false;
}

void CharacterHpBar::RemoveBar() {
    if (CharacterHpBarItem* bar = barItem.get())
        if (bar->IsLive()) bar->Kill();
    barItem.reset();
    slider = nullptr;
}

int CharacterHpBar::SetAllShown(bool shown) {
    allShown_ = shown;
    int bars = 0;
    for (CharacterHpBarItem* bar : Vestrel::GameCore::ILiveContent::GetAll<CharacterHpBarItem>()) {
        bar->SetShown(shown);
        ++bars;
    }
    return bars;
}
