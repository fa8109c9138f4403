#pragma once
// The developer panel, opened by the battle screen's developer button in a developer build: a
// tester starts the battle, picks a map theme and reloads on it, hides the interface, spawns any
// melee or ranged tier onto a free slot (kept in the saved formation), clears either side (clearing
// the last enemy wins), changes the battle camera's size and unlocks any battle skill. It only
// calls what the game's own screens call. Its labels are a tester's, not the string table's.
#include <cstdint>
#include <string>

#include "data/ItemID.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/Popup.h"

class PopupCheat : public Korvel::Core::Popup {
public:
    static constexpr int kThemes = 3;  // map indices 0 to 2
    static constexpr float kCameraStep = 0.1f;

    engine::Ref<engine::Button> btnFight, btnSelectTheme, btnGiamTheme, btnTangTheme, btnHideUI;
    engine::Ref<engine::Button> btnPreIdMelee, btnNextIdMelee, btnSpawnMelee, btnClearEnemy, btnClearQuanMinh;
    engine::Ref<engine::Button> btnPreIdRanger, btnNextIdRanger, btnSpawnRanger;
    engine::Ref<engine::Button> btnTangSizeCam, btnGiamSizeCam, btnSkillLeft, btnSkillRight, unlockSkill;
    engine::Ref<engine::Text> txtThemeIndex, txtMeleeID, txtRangerID, txtSizeCam, txtUnlockSkill;

    int themeNumber = 1;
    int meleeIdx = 0, rangerIdx = 0;
    int SkillIndex() const { return skillIndex; }
    void SetSkillIndex(int value);

    void OnShow() override;
    void WriteLabels();

    // The buttons' actions.
    void OnFight();
    void ChangeTheme(int step);
    void OnSelectTheme();
    void OnHideUI();
    void ChangeMelee(int step);
    void ChangeRanger(int step);
    // Spawns the tier onto a random free player slot and keeps it in the saved formation; false
    // when the board is full or there is no board.
    static bool SpawnPlayerUnit(ItemID id);
    void OnSpawnMelee();
    void OnSpawnRanger();
    void ChangeCameraSize(float step);
    void OnUnlockSkill();
    static void ClearEnemy();
    static void ClearQuanMinh();

    // The camera's size after a step: one decimal, halves to even.
    static float SteppedSize(float size, float step);

    static void BuildTemplate(engine::GameObject& root);

private:
    int skillIndex = 0;
};
