#pragma once
// The merge hint (ItemID::CanMerge_fx) on a unit that has an equal partner on the board: a gold
// glow breathing under its feet and a green double chevron bobbing over its shoulder. Emitted at the
// unit's feet by the board controller, which kills every hint when the formation changes and when
// the battle starts; it fades in when the pool hands it out, and stays at the feet of the unit it
// follows (a held unit keeps its hint in the hand).
#include "battle/FxPart.h"
#include "core/ContentEntry.h"
#include "core/ContentRef.h"
#include "core/Item.h"
#include "units/MainCharacter.h"

class CanMergeFx : public Taviron::Item {
public:
    static constexpr float kFadeIn = 0.2f;
    static constexpr float kBreath = 1.1f;  // seconds of one breath of the glow
    static constexpr float kBob = 0.8f;     // seconds of one bob of the chevron

    engine::SpriteRenderer* glow = nullptr;
    engine::SpriteRenderer* arrow = nullptr;

    static Vestrel::GameCore::ContentEntry Entry();
    static void BuildTemplate(engine::GameObject& root);

    // Stands at the unit's feet from now on, while the unit lives.
    void Follow(MainCharacter* unit);

    void Initialize() override;
    void LateUpdate() override;

private:
    void Pose();
    float clock_ = 0;
    Vestrel::GameCore::ContentRef<MainCharacter> unit_;
};
