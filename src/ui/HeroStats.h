#pragma once
// The figures every hero screen shows beside the hero: its damage and hit points in the short form,
// each with the "+" gain of the next step when that step raises it, and its level bar
// ("3/5" on a bar filled to 3/5). The roster, the level-up screen and the result screen build one
// each; the evolve screen's comparison (EvolveUI) has its own layout.
#include <cstdint>

#include "data/CharacterData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class HeroStats {
public:
    engine::Ref<engine::Text> txtDmg, txtPlusDmg, txtHP, txtPlusHP;
    engine::Ref<engine::Slider> progressLevel;
    engine::Ref<engine::Text> txtProgressLevel;

    // The two figure rows, `width` canvas units wide, the first centred at `at` and the second
    // 44 below it; with `levelBar`, the bar 44 below them.
    static HeroStats Build(engine::GameObject& parent, engine::Vec2 at, float width, bool levelBar);

    // The figures of `now`; the gains to `next` (the copy one step on) where it is higher, else none.
    void Show(const CharacterData& now, const CharacterData* next) const;
    void ShowLevel(std::int32_t level, std::int32_t maxLevel) const;
    // "+" and the short form of the gain, or nothing when there is none.
    static std::string Gain(std::int64_t now, std::int64_t next);

    // A hero's card of `size` canvas units at `position` (its background, which `background` is
    // pointed at when given), with the portrait's window inside it, masked to it: the window.
    static engine::GameObject& Card(engine::GameObject& parent, engine::Vec2 position, engine::Vec2 size,
                                    engine::Ref<engine::Image>* background = nullptr);
    // The unit's name in the player's language (its configured name where the table has none).
    static void ShowName(const engine::Ref<engine::Text>& label, ItemID id);
};
