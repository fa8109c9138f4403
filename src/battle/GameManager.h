#pragma once
// The board controller of the battle scene (a scene singleton): it sets the board up when the scene
// starts, holds the battle state, decides the battle when a unit dies (or as it starts, when a side
// is empty already), computes the gold reward, advances the level counter and the level-progress
// strip, and 3.5 s after the end of battle opens the lucky spin with the win and the reward; the
// spin pays it and leads to the next battle (or the bonus-level offer).
//
// Every write of `state` stores the value, runs the new state's side effects and only then raises
// OnGameStateChanged, so listeners see the finished transition.
//
// While the board is in Prepare it also turns the pointer into dragging and merging
// (GameManagerDrag.cpp): a unit dragged off a player slot follows the finger and lands on the player
// slot nearest to it, moving there, swapping with a different unit or merging with an equal one into
// the next tier. On a bonus level the finger draws a merge line through equal units instead, which
// fuse on release and start the battle. The gesture handlers are reached both by this object's own
// polling and by the hub's pointer events, so each tolerates running twice for one press or release.
// Leaving Prepare mid-gesture puts the dragged unit back on its slot.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/MergeLine.h"
#include "battle/Slot.h"
#include "core/ContentRef.h"
#include "core/GameState.h"
#include "core/Item.h"
#include "core/Singleton.h"
#include "data/CharacterSide.h"
#include "data/ItemID.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/SessionReset.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"

class GameScene;
class LevelPrefab;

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
    static inline const engine::SessionReset resets_{isWinning, hideUI, isPlayLevelBonus, cheatBonusLevel};

    // Dragging and merging (GameManagerDrag.cpp).
    static constexpr int kDragOrder = 1000;  // a dragged unit draws above every other
    static constexpr int kRestOrder = 150;
    static constexpr float kLiftScale = 1.12f;     // a held unit is drawn a little larger, as if picked up
    static constexpr float kGlideSeconds = 0.12f;  // a dropped or swapped unit's way onto its slot
    bool dragging = false;
    Vestrel::GameCore::ContentRef<Slot> dragSlot;
    Vestrel::GameCore::ContentRef<Slot> nextSlot;
    ItemID nextMerge = ItemID::None;
    engine::Ref<MergeLine> mergeLine;
    std::vector<Vestrel::GameCore::ContentRef<Slot>> mergeList;
    std::vector<Vestrel::GameCore::ContentRef<Taviron::Item>> canMergeFxList;

    // Whether a live unit of the side still has hit points.
    static bool HasLivingUnit(CharacterSide side);
    static int LivingUnits(CharacterSide side);

    // The board in play, normal or bonus, which Start builds and this object owns; none before
    // Start, or when the registry holds no layout.
    LevelPrefab* board() const;
    // The normal level's board; none on a bonus level.
    LevelPrefab* map() const;

    GameState state() const { return _state; }
    void SetState(GameState value);
    // Rasterises what the battle about to start can draw: each unit's animations as the battle
    // camera sees them, and the pictures of the registry's projectiles, effects and bars.
    void PrepareBattlePictures();
    // Each unit's animations as the battle camera sees them, so that the board waiting for the
    // player rasterises nothing while its units stand idle or one is dragged (the player's units
    // also at kLiftScale); made when the board is laid out and whenever the formation changes
    // (once per kind of unit and scale).
    void PrepareUnitPictures();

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

    // Why this board's battle cannot be fought (BoardCheck, found when the board is built); empty
    // when it can. Such a board starts no battle and takes no purchase and no drag.
    const std::string& battleFault() const { return battleFault_; }
    // With such a board, shows the notice and answers true: the press that asked starts nothing.
    static bool RefuseBrokenBattle();
    // The same before buying a unit of `id`, also refused (with the notice) when no template can
    // make one, as the price would be paid for nothing.
    static bool RefuseBuying(ItemID id);

    // The three gesture handlers; each may run more than once for one press or release.
    void OnMouseDown();
    void OnMouseMove();
    void OnMouseUp();
    // Rebuilds the merge hints: one on every player unit that has an equal, mergeable partner.
    void ShowCanMergeFx();
    // The player slot nearest a world point (the first in list order on ties); none without one.
    static Slot* NearestPlayerSlot(engine::Vec3 point);
    // The slot under a world point (layer "Slot"), or none.
    Slot* HitSlot(engine::Vec3 point) const;
    // The result of fusing `count` equal units of `id`'s kind on a bonus level: the unit whose
    // mergeOrder is count - 1, the top tier for longer chains; None for an id of no kind.
    static ItemID BonusMergeResult(ItemID id, int count);
    static float BonusMergeScale(int count) { return 1 + 0.1f * static_cast<float>(count - 1); }

    void ChangeCompletedNote(std::int32_t level);
    void ChangePlayingNote(std::int32_t level);
    void ChangeIconBossNote();

    // Width / height rounded to three decimals (half to even) is 0.429 (long phones) or 0.75.
    static bool IsLongScene();
    static bool IsLongScene(int width, int height);
    static bool IsTablet();
    static bool IsTablet(int width, int height);
    // The least camera size (half the view's height) that shows the whole board's width on a
    // screen of that shape, with a margin each side.
    static constexpr float kBoardMargin = 0.3f;
    static float ViewSizeForBoard(int width, int height);
    // The camera size on a screen of that shape: the long phone's 12 or the tablet's 9 over the
    // scene's own size, and never so small that the board's outer columns are cut off.
    static float CameraSize(int width, int height, float sceneSize);

private:
    // Dragging and merging (GameManagerDrag.cpp).
    engine::Vec3 PointerWorld() const;
    void PressBonus(Slot* slot);
    void MoveBonus(engine::Vec3 point, const MainCharacter& dragged);
    void ReleaseNormal(Slot& from);
    void ReleaseBonus();
    void Merge(Slot& from, Slot& to, ItemID next);
    void Swap(Slot& from, Slot& to);
    // Puts the unit on the slot and lets it glide there from where it stands.
    void Place(Slot& slot, MainCharacter& unit);
    void HideMergeLine();
    void KillMergeHints();
    // Puts a gesture in progress back as it was (the state left Prepare under the finger).
    void CancelDrag();
    std::vector<engine::Tween> glides_;
    bool mergeLineDone_ = false;  // a bonus level completes one merge line at most

    // The bonus layout or the normal one of `level`, on a fresh list of player slots.
    void SpawnBoard(std::int32_t level);
    engine::Ref<LevelPrefab> board_;
    bool boardIsBonus_ = false;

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
    std::string battleFault_;
};
