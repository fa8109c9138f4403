/*
 * Builds the card popup and keeps its two overlapping grids in step with the chosen tab. A
 * selection in the tab group reaches OnTabSelected, which stores the tab, repaints the buttons and
 * has LoadData fill one grid and empty the other. The grids hold counts, not data: their bind
 * callbacks look an index up in the unit lists or the skill table when a cell is filled. Closing
 * reads a saved flag to decide whether an interstitial is asked for.
 */
#include "ui/PopupCard.h"

#include <vector>

#include "battle/GameScene.h"
#include "data/CharacterDataManager.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiFactory.h"
#include "profile/SkillTable.h"
#include "profile/VideoAds.h"
#include "ui/CardCellView.h"
#include "ui/PopupFrame.h"
#include "ui/SkillCellView.h"

using engine::GameObject;
using engine::Vec2;

namespace {
constexpr Vec2 kGridSize{450, 600};

// Any tab but Range gets the melee list, Skill included; LoadData asks for zero cards on the skill
// tab, so that fallback is not shown there.
const std::vector<CharacterData>& Cards(PopupCard::PopupCardTab tab) {
    const CharacterDataManager& units = CharacterDataManager::Instance();
    return tab == PopupCard::PopupCardTab::Range ? units.rangesMergerOrder : units.meelesMergerOrder;
}

engine::ScrollGrid& Grid(GameObject& body, const char* name) {
    GameObject& view = engine::UiFactory::CreateElement(name, body, {0.5f, 0.5f}, {0, -44}, kGridSize);
    view.AddComponent<engine::RectMask>();
    view.AddComponent<engine::Image>().color = engine::Color{0, 0, 0, 0};  // catches presses between cells
    auto& grid = view.AddComponent<engine::ScrollGrid>();
    grid.padding = 8;
    return grid;
}
}  // namespace

void PopupCard::BuildTemplate(GameObject& root) {
    auto& popup = root.AddComponent<PopupCard>();
    popup.popupID = PopupID::PopupCard;
    const PopupFrame::Parts frame = PopupFrame::Build(root, popup, {490, 790}, "card.title");
    GameObject& body = *frame.body;
    auto& tabs = body.AddComponent<engine::TabGroup>();
    popup.tabs = &tabs;
    const char* labels[] = {"card.melee", "card.ranged", "card.skills"};
    engine::Ref<engine::Button>* buttons[] = {&popup.btnHero, &popup.btnMonster, &popup.btnSkill};
    // The order of joining the group gives a button its index, so it must follow PopupCardTab: 0
    // melee, 1 ranged, 2 skills. The x offsets come out as -146, 0 and 146, leaving 6 between
    // buttons 140 wide.
    for (int i = 0; i < 3; ++i) {
        engine::Button& button = PopupFrame::WideButton(body, {0.5f, 1}, {-146.f + 146 * i, -76}, labels[i],
                                                        kInactiveBtn, {140, 60});
        *buttons[i] = &button;
        tabs.Add(button);
    }
    engine::ScrollGrid& cards = Grid(body, "CardGrid");
    // Three cells of 140 and two gaps of 6 take 432 of the grid's 450 width.
    cards.columns = 3;
    cards.cellSize = {140, 190};
    cards.spacing = {6, 8};
    cards.makeCell = [](GameObject& grid) -> GameObject& { return CardCellView::BuildCell(grid); };
    popup.cardGrid = &cards;
    engine::ScrollGrid& skills = Grid(body, "SkillGrid");
    skills.cellSize = {440, 196};
    skills.spacing = {0, 10};
    skills.makeCell = [](GameObject& grid) -> GameObject& { return SkillCellView::BuildCell(grid); };
    popup.skillGrid = &skills;

    // The callbacks outlive this function, so they hold a Ref and test it on each call.
    engine::Ref<PopupCard> self(&popup);
    tabs.onSelected.Add([self](int index) {
        if (PopupCard* card = self.get()) card->OnTabSelected(index);
    });
    cards.bindCell = [self](GameObject& cell, int index) {
        PopupCard* card = self.get();
        const auto& units = Cards(card ? card->tab() : PopupCardTab::Melee);
        if (auto* view = cell.GetComponent<CardCellView>(); view && index < static_cast<int>(units.size()))
            view->SetData(units[index]);
    };
    // The count set in LoadData is the table's size less one, which keeps index + 1 inside it:
    // with 10 rows the last index is 8 and reads row 9.
    skills.bindCell = [](GameObject& cell, int index) {
        const SkillInfo& row = SkillTable::dictSkillsInfo[index + 1];  // past Skill_None
        if (auto* view = cell.GetComponent<SkillCellView>()) view->SetData(row.id, row.iconHero);
    };
}

bool PopupCard::GetCloseWithoutInter(std::int32_t level) {
    return engine::Prefs::Main().GetInt(kCloseKey + std::to_string(level)) == 1;
}

void PopupCard::SetCloseWithoutInter(std::int32_t level) {
    engine::Prefs::Main().SetInt(kCloseKey + std::to_string(level), 1);
}

void PopupCard::OnShow() {
    Popup::OnShow();
    engine::TabGroup* group = tabs.get();
    if (!group) return;
    // Visibility comes before the selection because the group refuses a hidden tab: a skill tab
    // still hidden from an earlier show could not be opened.
    group->SetTabVisible(static_cast<int>(PopupCardTab::Skill), GameScene::show_skill);
    group->Select(static_cast<int>(GameScene::show_skill ? PopupCardTab::Skill : PopupCardTab::Melee));
}

void PopupCard::SetTab(PopupCardTab value) {
    if (engine::TabGroup* group = tabs.get()) group->Select(static_cast<int>(value));
}

void PopupCard::OnTabSelected(int index) {
    tab_ = static_cast<PopupCardTab>(index);
    const engine::Ref<engine::Button>* buttons[] = {&btnHero, &btnMonster, &btnSkill};
    for (int i = 0; i < 3; ++i)
        if (engine::Button* b = buttons[i]->get())
            if (auto* picture = b->gameObject().GetComponent<engine::Image>())
                picture->picture = i == index ? kActiveBtn : kInactiveBtn;
    // Must follow the change of tab_, which both LoadData and the card binding read.
    LoadData();
}

void PopupCard::LoadData() {
    const bool skills = tab_ == PopupCardTab::Skill;
    if (engine::ScrollGrid* grid = cardGrid.get()) {
        grid->gameObject().SetActive(!skills);
        grid->SetCount(skills ? 0 : static_cast<int>(Cards(tab_).size()));
    }
    if (engine::ScrollGrid* grid = skillGrid.get()) {
        grid->gameObject().SetActive(skills);
        grid->SetCount(skills ? static_cast<int>(SkillTable::dictSkillsInfo.size()) - 1 : 0);
    }
}

void PopupCard::Close() {
    Popup::Close();
    // The flag is read before it is set, so the close that sets it asks for no interstitial.
    if (GetCloseWithoutInter(kCloseLevel))
        VideoAds::TryToShowInterstitial("PopupCard");
    else
        SetCloseWithoutInter(kCloseLevel);
}
