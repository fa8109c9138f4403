#pragma once
// The burst played where two units merged (ItemID::Merge_fx_meele, warm, and Merge_fx_range, cool):
// a flash over the new unit, a shock ring running out over the ground, sparks flying off and two
// tier-up arrows rising. Emitted at the new unit's feet by the board controller; it ends with its
// pooled lifetime (kSeconds) and replays from the start when the pool hands it out again.
#include <vector>

#include "battle/FxPart.h"
#include "core/ContentEntry.h"
#include "core/Item.h"
#include "data/ItemID.h"

class MergeFx : public Taviron::Item {
public:
    static constexpr float kSeconds = 0.75f;

    std::vector<FxPart> parts;

    // The two merge effects' registry entries.
    static std::vector<Vestrel::GameCore::ContentEntry> Entries();
    static void BuildTemplate(engine::GameObject& root, ItemID id);

    void Initialize() override;
    void Update() override;

private:
    float clock_ = 0;
};
