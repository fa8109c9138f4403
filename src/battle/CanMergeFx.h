#pragma once
// The merge hint (ItemID::CanMerge_fx) on a unit that has an equal partner on the board: a green
// glow breathing under its feet and a double chevron bobbing over its shoulder. Emitted at the
// unit's feet by the board controller, which kills every hint when the formation changes and when
// the battle starts; it fades in when the pool hands it out.
#include "battle/FxPart.h"
#include "core/ContentEntry.h"
#include "core/Item.h"

class CanMergeFx : public Taviron::Item {
public:
    static constexpr float kFadeIn = 0.2f;
    static constexpr float kBreath = 1.1f;  // seconds of one breath of the glow
    static constexpr float kBob = 0.8f;     // seconds of one bob of the chevron

    engine::SpriteRenderer* glow = nullptr;
    engine::SpriteRenderer* arrow = nullptr;

    static Vestrel::GameCore::ContentEntry Entry();
    static void BuildTemplate(engine::GameObject& root);

    void Initialize() override;
    void Update() override;

private:
    void Pose();
    float clock_ = 0;
};
