#pragma once
// The board controller of the battle scene (a scene singleton): it sets the board up when the scene
// starts, holds the battle state, decides the battle when a unit dies (or as it starts, when a side
// is empty already), computes the gold reward, advances the level counter and the level-progress
// strip, and after the end of battle hands over to what follows (for now: pays the plain reward
// and reloads the scene through the loader).
//
// Every write of `state` stores the value, runs the new state's side effects and only then raises
// OnGameStateChanged, so listeners see the finished transition.
#include <chrono>
#include <cstdint>

#include "core/GameState.h"
#include "core/Singleton.h"
#include "data/CharacterSide.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"

class GameScene;

class GameManager : public Singleton<GameManager> {
public:
    static constexpr std::int32_t levelStartRandomReward = 5;
    // Levels per page of boss icons on the strip: fixed, whatever the number of dots.
    static constexpr std::int32_t kBossLevelsPerPage = 7;
    static constexpr float kEndDelay = 3.5f;

    engine::Ref<engine::Camera> mainCamera;
    int LayerSlot = 0;
    int EnemyLayer = 0;
    float minX = -0.6f, maxX = 7.f, minY = -1.f, maxY = 9.f;
    std::int32_t soLevelsInMap = 1;
    std::chrono::system_clock::time_point startTime;
    bool isLevelBonus = false;
    std::int32_t reward = 0;
    std::int32_t maxValue = 5;

    static inline bool isWinning = true;
    static inline bool hideUI = false;
    static inline bool isPlayLevelBonus = false;
    // Developer override of the bonus level to play; -1 means none.
    static inline std::int32_t cheatBonusLevel = -1;

    // Whether a live unit of the side still has hit points.
    static bool HasLivingUnit(CharacterSide side);
    static int LivingUnits(CharacterSide side);

    GameState state() const { return _state; }
    void SetState(GameState value);

    void Start() override;
    void Update() override;
    void OnDisable() override;

    void OnCharacterDie(CharacterSide side);
    void OnEndGame(bool isWin);
    engine::Routine DelayShowPopup(bool isWin);
    void OnLevelBonusEnd();
    // Step 2 of the end of battle for a normal level: reward, level counter, strip, map page.
    void PayLevelReward(bool isWin);
    engine::Routine OnStart();

    void ChangeCompletedNote(std::int32_t level);
    void ChangePlayingNote(std::int32_t level);
    void ChangeIconBossNote();

    // Width / height rounded to three decimals (half to even) is 0.429 (long phones) or 0.75.
    static bool IsLongScene();
    static bool IsLongScene(int width, int height);
    static bool IsTablet();
    static bool IsTablet(int width, int height);

private:
    void SetPointerListeners(bool on);
    // At the start of the battle: a side without a living unit has lost already.
    void DecideEmptySide();
    void StopDeciding();
    // Arena bounds, battle state, opening wait and overlay for the units, which sit a layer below.
    void ShareWithUnits();
    GameScene* Screen() const;

    GameState _state = GameState::Prepare;
    engine::EventToken dieToken_{}, startToken_{};
    bool dieSubscribed_ = false;
};
