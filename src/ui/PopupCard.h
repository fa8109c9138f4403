#pragma once
// The card popup, from the battle screen's card button: three tabs, the melee tiers and the
// ranged tiers as cards (CardCellView, lowest tier first) and the battle skills (SkillCellView, the
// skill table's rows after Skill_None). Each tab scrolls its cells through a pooled grid that is
// filled again on every tab change. Shown, it opens on the skills, or on the melee cards with no
// skill tab at all while the remote switch "show_skill" is off.
//
// The first close ever shows no interstitial and only notes, in the device's preferences
// ("Level Show Popup4"), that it happened; every later close asks for one (pacing permitting).
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/ScrollGrid.h"
#include "engine/ui/TabGroup.h"
#include "ui/Popup.h"

class PopupCard : public Korvel::Core::Popup {
public:
    enum class PopupCardTab : std::int32_t { Melee = 0, Range = 1, Skill = 2 };
    static constexpr const char* kCloseKey = "Level Show Popup";
    static constexpr std::int32_t kCloseLevel = 4;
    static constexpr const char* kActiveBtn = "art/ui/buttons/btn_green.svg";
    static constexpr const char* kInactiveBtn = "art/ui/buttons/btn_grey.svg";

    engine::Ref<engine::TabGroup> tabs;
    engine::Ref<engine::Button> btnHero, btnMonster, btnSkill;
    engine::Ref<engine::ScrollGrid> cardGrid, skillGrid;

    static void BuildTemplate(engine::GameObject& root);
    static bool GetCloseWithoutInter(std::int32_t level);
    static void SetCloseWithoutInter(std::int32_t level);

    PopupCardTab tab() const { return tab_; }
    // Selects the tab and fills it (a hidden tab is refused).
    void SetTab(PopupCardTab value);
    void OnShow() override;
    void Close() override;
    void LoadData();

private:
    void OnTabSelected(int index);
    PopupCardTab tab_ = PopupCardTab::Melee;
};
