#pragma once
// The battle scene's main object and its screen (reached through GameScene::main()). Its start runs
// the common scene start; the board controller (GameManager) then sets the board up and calls Init,
// which fills in the screen: the Battle button, the level label and the level-progress strip.
// OnStart is the Battle button's handler: the optional connection check, the switch to Playing, the
// opening skills and OnStartGame. Build makes the scene (camera, background, board, screen, board
// controller), registered under the name "GameScene".
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/BaseScene.h"
#include "battle/SkillCast.h"
#include "data/ItemID.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "units/UnitTemplates.h"

class GameScene : public Korvel::Core::BaseScene {
public:
    // Remote settings the screen reads; their service sits above this layer and writes them.
    static inline bool check_internet = false;
    static inline bool show_skill = true;
    // The page the connection check asks for; only http and https are accepted.
    static inline std::string connectionCheckUrl = "https://www.google.com/generate_204";
    static constexpr int kConnectTimeoutMs = 5000, kTotalTimeoutMs = 10000;

    // How the unit templates are built: simulation leaves out skeletons and pictures.
    static inline UnitTemplates::Options unitOptions{};

    static constexpr int kColumns = 5, kRows = 6;
    static constexpr float kSlotSize = 1.56f;
    // World layout of the board: the centre of a slot, which the map art matches.
    static engine::Vec2 SlotCenter(int column, int row);

    engine::Ref<engine::Button> btnPlay;
    engine::Ref<engine::GameObject> btnGroup;
    engine::Ref<engine::GameObject> sceneOverlayCanvas;
    engine::Ref<engine::GameObject> noteBG;
    engine::Ref<engine::Text> txtLevel;
    std::vector<engine::Ref<engine::Image>> bgBall;
    std::vector<engine::Ref<engine::Image>> bossesIcon;
    std::string completedNote = "art/ui/level/dot_done.svg";
    std::string playingNote = "art/ui/level/dot_current.svg";
    std::string nextNote = "art/ui/level/dot_future.svg";
    std::string bossNote = "art/ui/level/dot_future.svg";
    std::vector<std::string> mapsBGSprite;
    std::vector<std::string> mapsBgNoel;
    engine::Ref<engine::SpriteRenderer> mapBG;
    bool isPlaying = false;
    bool groupInteractable = true;
    float waitDuration = 1;
    // The opening skills aimed this battle, in casting order, for the skill objects to take.
    std::vector<SkillCast> skillCasts;

    GameScene();
    static GameScene* main();

    void Start() override;
    void Init() override;

    void OnStart();
    engine::Routine checkInternetConnection(std::function<void(bool)> callback);
    // Aim an opening skill at the living enemies, record it in skillCasts, emit its item and start
    // it; nothing without an enemy to aim at. Each item sets waitDuration to its own length.
    void PlaySkillCAB(ItemID id);
    void PlaySkillGUN(ItemID id);
    void PlaySkillBALL(ItemID id);
    // The ICE routine: after `duration` seconds the frost strike shows, 0.25 s later every enemy
    // then living takes the ICE damage and, 0.6 s after that, half of them (rounded down) are
    // stunned; nothing while ICE is locked.
    engine::Routine WaitForStart(float duration);
    static bool SkillUnlocked(ItemID id);
    // Whether a skill that keeps the units waiting while it acts is unlocked (any but ICE).
    static bool PauseSkillUnlocked();
    // The world rectangle the battle camera shows.
    engine::Rect BattleView() const;
    void ResetColor();
    // Gives dot i its picture and shows or hides its boss icon (with the icon's picture).
    void SetDot(int index, const std::string& picture, bool bossShown, const std::string& icon = {});
    void ShowButtonGroup(bool shown);
    void SetGroupInteractable(bool interactable);
    // Builds this battle's board: the bonus layout or the normal one of `level`, and the map
    // background of the profile's map index.
    void SpawnBoard(bool levelBonus, std::int32_t level);
    void OnItemChanged(ItemID id, int value);

    static void Build(engine::Scene& scene);

    bool ready() const { return ready_; }

private:
    void ContinueStart();

    bool ready_ = false;
};
