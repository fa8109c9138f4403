/*
 * Connects a tester's buttons to the running battle and the saved profile. BuildTemplate lays out
 * the buttons and empty labels, and OnShow attaches the handlers and fills the labels. The arrows
 * only move an index held in the panel or the camera's size, then call WriteLabels; the action
 * buttons read those indices when pressed to spawn, unlock or change the map. The battle screen,
 * its camera, the manager and the board are looked up at each use and may be absent, in which case
 * the action that needs them is skipped.
 */
#include "ui/PopupCheat.h"

#include <cmath>
#include <utility>
#include <vector>

#include "battle/GameManager.h"
#include "battle/GameScene.h"
#include "battle/LevelPrefab.h"
#include "battle/Slot.h"
#include "core/GameEvent.h"
#include "core/ILiveContent.h"
#include "core/SoundManager.h"
#include "data/CharacterDataManager.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"
#include "profile/SkillTable.h"
#include "profile/User.h"
#include "ui/PopupFrame.h"
#include "units/MainCharacter.h"

using engine::GameObject;
using engine::Vec2;

namespace {

const std::vector<CharacterData>& Melees() { return CharacterDataManager::Instance().meelesMergerOrder; }
const std::vector<CharacterData>& Rangers() { return CharacterDataManager::Instance().rangesMergerOrder; }

// Stops at both ends: with a count of 3, -1 gives 0 and 3 gives 2. An empty list gives 0, which is
// then not a valid index, so NameAt and the spawn handlers still compare it with the list's size.
int Clamp(int value, int count) {
    return value < 0 ? 0 : value >= count ? (count > 0 ? count - 1 : 0) : value;
}

std::string NameAt(const std::vector<CharacterData>& order, int index) {
    return index >= 0 && index < static_cast<int>(order.size())
               ? ToString(order[static_cast<size_t>(index)].id)
               : std::string("-");
}

engine::Camera* BattleCamera() {
    GameScene* screen = GameScene::main();
    return screen ? screen->GameCamera.get() : nullptr;
}

// Returned as a list of its own, so Clear can destroy units while walking it.
std::vector<MainCharacter*> LiveUnits(CharacterSide side) {
    return Vestrel::GameCore::ILiveContent::GetAll<MainCharacter>(
        [side](MainCharacter& unit) { return unit.characterSide == side; });
}

// Each live unit of a side goes as a merge takes it.
void Clear(CharacterSide side) {
    for (MainCharacter* unit : LiveUnits(side)) {
        unit->DestroyObj();
        GameEvent::OnMerge.Invoke(unit);
    }
}

}  // namespace

// Unlike Clamp, an index past the last row goes back to 0: with 10 rows, stepping right from 9
// gives 0, while stepping left from 0 stays at 0. WriteLabels and OnUnlockSkill index the table
// with the result unchecked, so skillIndex should be changed only through here.
void PopupCheat::SetSkillIndex(int value) {
    const int rows = static_cast<int>(SkillTable::dictSkillsInfo.size());
    skillIndex = value < 0 || value >= rows ? 0 : value;
}

void PopupCheat::OnShow() {
    Popup::OnShow();
    engine::Ref<PopupCheat> self(this);
    // Actions without arguments are listed as member pointers; those that need a step or are
    // static go in the second table as lambdas.
    const std::pair<engine::Ref<engine::Button>*, void (PopupCheat::*)()> plain[] = {
        {&btnFight, &PopupCheat::OnFight},
        {&btnSelectTheme, &PopupCheat::OnSelectTheme},
        {&btnHideUI, &PopupCheat::OnHideUI},
        {&btnSpawnMelee, &PopupCheat::OnSpawnMelee},
        {&btnSpawnRanger, &PopupCheat::OnSpawnRanger},
        {&unlockSkill, &PopupCheat::OnUnlockSkill},
    };
    for (const auto& [button, action] : plain)
        if (engine::Button* b = button->get()) {
            // OnShow runs again on a later show, and without the clear one press would then run
            // its action twice.
            b->onClick.Clear();
            b->onClick.Add([self, action] {
                if (PopupCheat* cheat = self.get()) (cheat->*action)();
            });
        }
    const std::pair<engine::Ref<engine::Button>*, std::function<void(PopupCheat&)>> stepped[] = {
        {&btnGiamTheme, [](PopupCheat& c) { c.ChangeTheme(-1); }},
        {&btnTangTheme, [](PopupCheat& c) { c.ChangeTheme(1); }},
        {&btnPreIdMelee, [](PopupCheat& c) { c.ChangeMelee(-1); }},
        {&btnNextIdMelee, [](PopupCheat& c) { c.ChangeMelee(1); }},
        {&btnPreIdRanger, [](PopupCheat& c) { c.ChangeRanger(-1); }},
        {&btnNextIdRanger, [](PopupCheat& c) { c.ChangeRanger(1); }},
        {&btnTangSizeCam, [](PopupCheat& c) { c.ChangeCameraSize(kCameraStep); }},
        {&btnGiamSizeCam, [](PopupCheat& c) { c.ChangeCameraSize(-kCameraStep); }},
        {&btnSkillLeft, [](PopupCheat& c) { c.SetSkillIndex(c.SkillIndex() - 1), c.WriteLabels(); }},
        {&btnSkillRight, [](PopupCheat& c) { c.SetSkillIndex(c.SkillIndex() + 1), c.WriteLabels(); }},
        {&btnClearEnemy, [](PopupCheat&) { ClearEnemy(); }},
        {&btnClearQuanMinh, [](PopupCheat&) { ClearQuanMinh(); }},
    };
    for (const auto& [button, action] : stepped)
        if (engine::Button* b = button->get()) {
            b->onClick.Clear();
            // The handler takes its own copy of the action, since the table is gone once OnShow
            // returns.
            b->onClick.Add([self, action] {
                if (PopupCheat* cheat = self.get()) action(*cheat);
            });
        }
    WriteLabels();
}

// Rewrites every label from the current values, so a handler need not know which one it changed.
// With no battle camera the size reads 0.0, and an empty tier list reads "-".
void PopupCheat::WriteLabels() {
    if (engine::Text* t = txtThemeIndex.get()) t->text = std::to_string(themeNumber);
    if (engine::Text* t = txtMeleeID.get()) t->text = NameAt(Melees(), meleeIdx);
    if (engine::Text* t = txtRangerID.get()) t->text = NameAt(Rangers(), rangerIdx);
    if (engine::Text* t = txtSizeCam.get()) {
        const engine::Camera* camera = BattleCamera();
        char text[16];
        std::snprintf(text, sizeof text, "%.1f",
                      camera ? static_cast<double>(camera->orthographicSize) : 0.0);
        t->text = text;
    }
    if (engine::Text* t = txtUnlockSkill.get())
        t->text = ToString(SkillTable::dictSkillsInfo[static_cast<size_t>(skillIndex)].id);
}

void PopupCheat::OnFight() {
    // The panel closes first: a closing popup hands the board back to Prepare, which would stop a
    // battle started before it. Once: a second start of a running battle would leave it unending.
    Close();
    if (GameScene* screen = GameScene::main(); screen && !screen->isPlaying) screen->OnStart();
}

// Moves the number only; the map stays as it is until OnSelectTheme.
void PopupCheat::ChangeTheme(int step) {
    themeNumber = Clamp(themeNumber + step, kThemes);
    WriteLabels();
}

void PopupCheat::OnSelectTheme() {
    // Stored before the load, so that the reloaded scene comes up on the chosen map.
    User::Instance().SetMapIndex(themeNumber);
    engine::SceneManager::LoadScene("GameScene");
}

// The flag is static, so it outlasts this panel; a second press turns it back.
void PopupCheat::OnHideUI() { GameManager::hideUI = !GameManager::hideUI; }

void PopupCheat::ChangeMelee(int step) {
    meleeIdx = Clamp(meleeIdx + step, static_cast<int>(Melees().size()));
    WriteLabels();
}

void PopupCheat::ChangeRanger(int step) {
    rangerIdx = Clamp(rangerIdx + step, static_cast<int>(Rangers().size()));
    WriteLabels();
}

bool PopupCheat::SpawnPlayerUnit(ItemID id) {
    Slot* slot = GameScene::GetAvailableSlot();
    const GameManager* manager = GameManager::Instance();
    LevelPrefab* board = manager ? manager->board() : nullptr;
    // Everything that can be missing is checked before the board is touched.
    if (!slot || !board || id == ItemID::None) return false;
    const int2 pos = slot->position();
    // The formation is written only after the board has accepted the unit, so a refused spawn
    // leaves no entry for a unit that is not there.
    if (!board->SpawnContent(id, pos, 1)) return false;
    User::Instance().AddContentDoiHinh(id, pos);
    return true;
}

void PopupCheat::OnSpawnMelee() {
    // False only for an empty list, where the index rests at 0.
    if (meleeIdx < static_cast<int>(Melees().size()))
        SpawnPlayerUnit(Melees()[static_cast<size_t>(meleeIdx)].id);
}

void PopupCheat::OnSpawnRanger() {
    if (rangerIdx < static_cast<int>(Rangers().size()))
        SpawnPlayerUnit(Rangers()[static_cast<size_t>(rangerIdx)].id);
}

float PopupCheat::SteppedSize(float size, float step) {
    return static_cast<float>(std::nearbyint((static_cast<double>(size) + static_cast<double>(step)) * 10) /
                              10);
}

void PopupCheat::ChangeCameraSize(float step) {
    if (engine::Camera* camera = BattleCamera())
        camera->orthographicSize = SteppedSize(camera->orthographicSize, step);
    WriteLabels();
}

void PopupCheat::OnUnlockSkill() {
    const ItemID skill = SkillTable::dictSkillsInfo[static_cast<size_t>(skillIndex)].id;
    // The first row is Skill_None, which the arrows can reach; unlocking there does nothing.
    if (skill != ItemID::Skill_None) User::Instance().UnlockSkill(skill);
}

void PopupCheat::ClearEnemy() {
    Clear(CharacterSide::Enemy);
    // The side is looked up again after the clear, and Win is set only when no live enemy is left.
    // That also holds when there was none to begin with.
    if (LiveUnits(CharacterSide::Enemy).empty())
        if (GameManager* manager = GameManager::Instance()) manager->SetState(GameState::Win);
}

void PopupCheat::ClearQuanMinh() {
    Clear(CharacterSide::Player);
    if (GameManager* manager = GameManager::Instance()) manager->KillMergeHints();
    // Not saved: the next purchase or drag saves the formation as it then stands.
    DoiHinh& formation = User::Instance().doiHinh();
    // The formation is a reference into the profile, so this empties the profile's own lists. Both
    // go together, or one would keep entries for units that are gone.
    formation.quanIDs.clear();
    formation.quanSlots.clear();
}

namespace {

engine::Text& Value(GameObject& parent, Vec2 position) {
    return PopupFrame::Label(parent, {0.5f, 1}, position, {200, 36}, "", 22);
}

// The label also serves as the object's name in the tree.
engine::Button& Small(GameObject& parent, Vec2 position, const char* label, Vec2 size = {64, 48}) {
    GameObject& object = engine::UiFactory::CreateElement(label, parent, {0.5f, 1}, position, size);
    auto& image = object.AddComponent<engine::Image>(PopupFrame::kPurple);
    image.type = engine::Image::Type::Sliced;
    image.border = 20;
    auto& button = object.AddComponent<engine::Button>();
    PopupFrame::Label(object, {0.5f, 0.5f}, {0, 0}, size, label, 20, false).outline = 2;
    return button;
}

}  // namespace

void PopupCheat::BuildTemplate(GameObject& root) {
    auto& cheat = root.AddComponent<PopupCheat>();
    const PopupFrame::Parts parts = PopupFrame::Build(root, cheat, {500, 620}, "");
    GameObject& body = *parts.body;
    PopupFrame::Label(body, {0.5f, 1}, {0, -50}, {300, 44}, "DEVELOPER", 30);
    // Runs downwards from the body's top edge; the row helper lowers it by 62 each time, so the
    // order of the calls is the order on screen.
    float y = -110;
    // A row: "<" value ">" and the row's action.
    auto row = [&](engine::Ref<engine::Button>& less, engine::Ref<engine::Text>& value,
                   engine::Ref<engine::Button>& more, engine::Ref<engine::Button>* action,
                   const char* actionLabel) {
        less = &Small(body, {-200, y}, "<");
        value = &Value(body, {-80, y});
        more = &Small(body, {40, y}, ">");
        // The camera row passes no action and gets just the arrows and the value.
        if (action) *action = &Small(body, {160, y}, actionLabel, {150, 48});
        y -= 62;
    };
    // The first button takes "<" and the third ">", so they must match the signs given in OnShow:
    // btnGiamTheme steps by -1, btnTangTheme by 1.
    row(cheat.btnGiamTheme, cheat.txtThemeIndex, cheat.btnTangTheme, &cheat.btnSelectTheme, "THEME");
    row(cheat.btnPreIdMelee, cheat.txtMeleeID, cheat.btnNextIdMelee, &cheat.btnSpawnMelee, "SPAWN");
    row(cheat.btnPreIdRanger, cheat.txtRangerID, cheat.btnNextIdRanger, &cheat.btnSpawnRanger, "SPAWN");
    row(cheat.btnGiamSizeCam, cheat.txtSizeCam, cheat.btnTangSizeCam, nullptr, "");
    row(cheat.btnSkillLeft, cheat.txtUnlockSkill, cheat.btnSkillRight, &cheat.unlockSkill, "UNLOCK");
    y -= 10;
    const std::pair<engine::Ref<engine::Button>*, const char*> actions[] = {
        {&cheat.btnClearEnemy, "CLEAR ENEMY"},
        {&cheat.btnClearQuanMinh, "CLEAR MINE"},
        {&cheat.btnHideUI, "HIDE UI"},
        {&cheat.btnFight, "FIGHT"}};
    // Two columns, with i / 2 as a whole-number row. After five rows y is -420, then -430 with the
    // extra gap, so the first pair sits at -430 and the second at -494.
    for (size_t i = 0; i < std::size(actions); ++i)
        *actions[i].first = &Small(body, {i % 2 == 0 ? -110.f : 110.f, y - static_cast<float>(i / 2) * 64},
                                   actions[i].second, {200, 52});
}
