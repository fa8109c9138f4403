/*
 * Builds the evolve block and fills it by comparing two copies of the hero, one at its present
 * star and one as it would be after evolving. Build stores references to the bars and texts, and
 * SetData writes through them, skipping those that are gone. Without afterEvovle both copies are
 * the same and the gains are blank.
 */
#include "ui/EvolveUI.h"

#include <algorithm>
#include <optional>
#include <string>

#include "data/CharacterDataManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"
#include "profile/UserHero.h"
#include "ui/HeroStats.h"
#include "ui/PopupFrame.h"
#include "units/NumberUtils.h"

using engine::GameObject;
using engine::Vec2;

EvolveUI& EvolveUI::Build(GameObject& parent, Vec2 position, float width) {
    GameObject& block =
        engine::UiFactory::CreateElement("EvolveUI", parent, {0.5f, 0.5f}, position, {width, 150});
    auto& view = block.AddComponent<EvolveUI>();
    const Vec2 mid{0.5f, 0.5f};
    // The added part is a brighter bar under the current one.
    engine::Slider& added = PopupFrame::Bar(block, mid, {0, 52}, {width, 30});
    if (engine::Image* fill = added.fillImage.get()) fill->color = engine::Color::Hex(0x9BE37A);
    view.progressLevelAdd = &added;
    engine::Slider& now = PopupFrame::Bar(block, mid, {0, 52}, {width, 30});
    // The current bar lies exactly over the added one, so its background is made clear to let the
    // added part show beyond its fill.
    if (engine::Image* back = now.gameObject().GetComponent<engine::Image>())
        back->color = engine::Color{1, 1, 1, 0};
    view.progressLevel = &now;
    view.txtLevel = &PopupFrame::Label(now.gameObject(), mid, {0, 1}, {width - 20, 26}, "", 22, false);
    HeroStats figures = HeroStats::Build(block, {0, 2}, width, false);
    view.txtDmg = figures.txtDmg, view.txtPlusDmg = figures.txtPlusDmg;
    view.txtHp = figures.txtHP, view.txtPlusHp = figures.txtPlusHP;
    return view;
}

void EvolveUI::SetData(const UserHero& userHero, bool afterEvovle) {
    const CharacterDataManager& units = CharacterDataManager::Instance();
    const std::int32_t star = userHero.Star(), level = userHero.Level(), cap = userHero.CurMaxLevel();
    const std::optional<CharacterData> now = units.GetHeroClone(userHero.id, star, level, cap);
    // Only the star and the cap move; the level stays, so the gains come from evolving alone.
    const std::optional<CharacterData> shown =
        afterEvovle ? units.GetHeroClone(userHero.id, star + 1, level, cap + UserHero::MaxLevelUpgrade) : now;
    // If either copy cannot be had, the block keeps what it showed before.
    if (!now || !shown) return;
    // The cast avoids integer division, which would give 0 for a cap below AllMaxLevel.
    const float fill = static_cast<float>(cap) / UserHero::AllMaxLevel;
    if (engine::Slider* bar = progressLevel.get()) bar->SetValue(fill);
    // A fill of 0.25 gives 0.75 here; 0.75 would give 1.25 and is held at 1, the full bar.
    if (engine::Slider* bar = progressLevelAdd.get()) bar->SetValue(std::min(1.f, fill + 0.5f));
    if (engine::Text* text = txtLevel.get())
        text->SetKey("hero.max_level", {std::to_string(cap + UserHero::MaxLevelUpgrade)});
    const std::int32_t dmg = shown->GetTotalDmgLevel(), hp = shown->maxHp;
    if (engine::Text* text = txtDmg.get()) text->text = NumberUtils::ToKMB(dmg);
    if (engine::Text* text = txtHp.get()) text->text = NumberUtils::ToKMB(hp);
    if (engine::Text* text = txtPlusDmg.get())
        text->text = afterEvovle ? HeroStats::Gain(now->GetTotalDmgLevel(), dmg) : std::string();
    if (engine::Text* text = txtPlusHp.get())
        text->text = afterEvovle ? HeroStats::Gain(now->maxHp, hp) : std::string();
}
