#include "battle/GameManager.h"

#include "battle/BattleScreenUi.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "battle/BaseScene.h"
#include "battle/BoardCheck.h"
#include "battle/BoardGeometry.h"
#include "battle/GameScene.h"
#include "battle/GridCreator.h"
#include "battle/InputManager.h"
#include "battle/LevelBonusPrefab.h"
#include "battle/MapManager.h"
#include "core/Content.h"
#include "core/GameEvent.h"
#include "core/ILiveContentPoolable.h"
#include "core/PhysicsLayers.h"
#include "core/PopupDoor.h"
#include "core/SceneState.h"
#include "core/SoundManager.h"
#include "data/SpriteManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/render/SkeletonRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Textures.h"
#include "profile/User.h"
#include "profile/UserAnalytics.h"
#include "units/BattleContext.h"
#include "units/CharacterAnim.h"
#include "units/DmgItem.h"
#include "units/MainCharacter.h"
#include "units/UnitTemplates.h"

namespace {

// Ratio rounded to three decimals with ties to even, compared in single precision.
float RoundedRatio(int width, int height) {
    if (height <= 0) return 0;
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(static_cast<double>(width) / height * 1000.0) / 1000.0;
    std::fesetround(saved);
    return static_cast<float>(rounded);
}

void PlayMusic(std::string_view name) {
    if (SoundManager* sound = SoundManager::main()) sound->PlayMusic(name);
}

}  // namespace

bool GameManager::IsLongScene() { return IsLongScene(engine::Screen::width(), engine::Screen::height()); }
bool GameManager::IsLongScene(int width, int height) { return RoundedRatio(width, height) == 0.429f; }
bool GameManager::IsTablet() { return IsTablet(engine::Screen::width(), engine::Screen::height()); }
bool GameManager::IsTablet(int width, int height) { return RoundedRatio(width, height) == 0.75f; }

GameScene* GameManager::Screen() const { return GameScene::main(); }

float GameManager::ViewSizeForBoard(int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    const float boardWidth = BoardGeometry::kColumns * BoardGeometry::kSlotSize + kBoardMargin * 2;
    return boardWidth / 2 * static_cast<float>(height) / static_cast<float>(width);
}

float GameManager::CameraSize(int width, int height, float sceneSize) {
    float size = sceneSize;
    if (IsLongScene(width, height)) size = 12;
    if (IsTablet(width, height)) size = 9;
    // Long phones other than the one long shape would cut the board's outer columns.
    size = std::max(size, ViewSizeForBoard(width, height));
    // The authored sizes leave no room for a banner under the bottom band: then the board fits
    // between the bands, as on every other shape.
    if (BattleScreenUi::BottomInset() > 0)
        size = std::max(size, BattleScreenUi::EditorCameraSize(width, height));
    return size;
}

void GameManager::Start() {
    EnemyLayer = PhysicsLayers::Enemy;
    if (engine::Camera* camera = mainCamera.get())
        camera->orthographicSize =
            CameraSize(engine::Screen::width(), engine::Screen::height(), camera->orthographicSize);
    ILiveContentPoolable::InitAll();

    const std::int32_t level = User::Instance()[ItemID::PlayingLevel];
    if (GameScene* screen = Screen()) {
        // A strip without dots would divide by zero; one dot is the least it can show.
        soLevelsInMap = std::max<std::int32_t>(1, static_cast<std::int32_t>(screen->bgBall.size()));
        screen->ResetColor();
    }
    ChangeIconBossNote();
    ChangeCompletedNote(level);
    ChangePlayingNote(level);
    GameEvent::OnDoiHinhChanged.Remove(this, &GameManager::ShowCanMergeFx);
    GameEvent::OnDoiHinhChanged.Add(this, &GameManager::ShowCanMergeFx);
    GameEvent::OnDoiHinhChanged.Remove(this, &GameManager::PrepareUnitPictures);
    GameEvent::OnDoiHinhChanged.Add(this, &GameManager::PrepareUnitPictures);

    ShareWithUnits();
    LayerSlot = 1 << PhysicsLayers::Slot;
    if (InputManager* input = InputManager::Instance()) input->Init();
    if (MergeLine* line = mergeLine.get()) line->SetPositionCount(0);
    isLevelBonus = false;
    SetState(GameState::Prepare);
    PlayMusic("Menu");

    if (isPlayLevelBonus) {
        isPlayLevelBonus = false;
        isLevelBonus = true;
    }
    battleFault_.clear();
    if (GameScene* screen = Screen()) {
        const std::int32_t shown = isLevelBonus && cheatBonusLevel >= 0 ? cheatBonusLevel : level;
        screen->ShowMapBackground();
        SpawnBoard(shown);
        battleFault_ = BoardCheck::Fault(board(), isLevelBonus, shown);
        ShowCanMergeFx();
        PrepareUnitPictures();
        screen->Init();
    }
    if (!battleFault_.empty()) {
        engine::Log::Error("The battle cannot be fought: " + battleFault_);
        RefuseBrokenBattle();
    }
}

bool GameManager::RefuseBrokenBattle() {
    const GameManager* manager = Instance();
    if (!manager || manager->battleFault_.empty()) return false;
    PopupDoor::NoticeOf(BoardCheck::kNoticeTitle, BoardCheck::kNoticeText);
    return true;
}

bool GameManager::RefuseBuying(ItemID id) {
    if (RefuseBrokenBattle()) return true;
    const std::string why = UnitTemplates::WhyNoTemplate(id);
    if (why.empty()) return false;
    engine::Log::Error("Nothing bought: " + why);
    PopupDoor::NoticeOf(BoardCheck::kNoticeTitle, BoardCheck::kNoticeText);
    return true;
}

LevelPrefab* GameManager::board() const { return board_.get(); }
LevelPrefab* GameManager::map() const { return boardIsBonus_ ? nullptr : board_.get(); }

void GameManager::SpawnBoard(std::int32_t level) {
    Slot::InitAll();
    boardIsBonus_ = isLevelBonus;
    if (isLevelBonus)
        board_ = MapManager::SpawnLevelBonus(level);
    else
        board_ = MapManager::Spawn(level);
}

void GameManager::ShareWithUnits() {
    // The arena is the board with half a slot around it: the authored bounds describe another board
    // placement, and units clamped to them would stop short of an opponent on this one.
    const engine::Rect board = BoardGeometry::Bounds();
    minX = board.x, maxX = board.x + board.w, minY = board.y, maxY = board.y + board.h;
    BattleContext::minX = minX, BattleContext::maxX = maxX;
    BattleContext::minY = minY, BattleContext::maxY = maxY;
    BattleContext::gameState = [] {
        const GameManager* manager = Instance();
        return manager ? manager->state() : GameState::Playing;
    };
    BattleContext::battleCamera = mainCamera;
    BattleContext::showSkill = [] { return GameScene::show_skill; };
    BattleContext::hasUnlockedSkill = [] { return GameScene::PauseSkillUnlocked(); };
    if (const GameScene* screen = Screen()) {
        BattleContext::waitDuration = screen->waitDuration;
        BattleContext::overlayCanvas = screen->sceneOverlayCanvas;
    }
}

void GameManager::OnDisable() {
    engine::Textures::HoldRasterising(false);  // the scene went in the middle of a battle
    SetPointerListeners(false);
    GameEvent::OnDoiHinhChanged.Remove(this, &GameManager::ShowCanMergeFx);
    GameEvent::OnDoiHinhChanged.Remove(this, &GameManager::PrepareUnitPictures);
    StopDeciding();
}

void GameManager::StopDeciding() {
    if (dieSubscribed_) {
        GameEvent::OnCharacterDie.Remove(dieToken_);
        GameEvent::OnStartGame.Remove(startToken_);
    }
    dieSubscribed_ = false;
}

void GameManager::DecideEmptySide() {
    // As if the last unit of the empty side had just died; the enemy's side is looked at first.
    OnCharacterDie(CharacterSide::Enemy);
    OnCharacterDie(CharacterSide::Player);
}

void GameManager::Update() {
    if (GameScene* screen = Screen()) screen->ShowButtonGroup(!hideUI);
    if (_state != GameState::Prepare) return;
    // Polled here as well as heard from the input manager, so the dragged unit follows the finger
    // in the frame the finger moved.
    if (engine::Input::GetMouseButtonDown()) OnMouseDown();
    if (engine::Input::GetMouseButton()) OnMouseMove();
    if (engine::Input::GetMouseButtonUp()) OnMouseUp();
}

void GameManager::SetPointerListeners(bool on) {
    if (on) {
        // Once each, however often Prepare is entered: the handlers would bear a repeat anyway.
        GameEvent::OnMouseDown.Remove(this, &GameManager::OnMouseDown);
        GameEvent::OnMouseDown.Add(this, &GameManager::OnMouseDown);
        GameEvent::OnMouseUp.Remove(this, &GameManager::OnMouseUp);
        GameEvent::OnMouseUp.Add(this, &GameManager::OnMouseUp);
        return;
    }
    GameEvent::OnMouseDown.Clear();
    GameEvent::OnMouseUp.Clear();
    GameEvent::OnMouseMove.Clear();
}

void GameManager::PrepareUnitPictures() {
    const engine::Camera* camera = mainCamera.get();
    const engine::Renderer* renderer = engine::Graphics::renderer();
    if (!camera || !renderer || !renderer->drawsPixels()) return;
    for (MainCharacter* unit : ILiveContentPoolable::GetAll<MainCharacter>(QueryID::AllCharacter)) {
        if (!unit->anim || !unit->anim->anim) continue;
        unit->anim->anim->PreparePictures(*camera);
        if (unit->characterSide != CharacterSide::Player) continue;
        engine::Transform& skeleton = unit->anim->transform();
        const engine::Vec3 scale = skeleton.localScale;
        skeleton.localScale = {kLiftScale, kLiftScale, 1};
        unit->anim->anim->PreparePictures(*camera);
        skeleton.localScale = scale;
    }
}

void GameManager::PrepareBattlePictures() {
    const engine::Camera* camera = mainCamera.get();
    const engine::Renderer* renderer = engine::Graphics::renderer();
    if (!camera || !renderer || !renderer->drawsPixels()) return;
    PrepareUnitPictures();
    std::vector<int> damages;
    for (MainCharacter* unit : ILiveContentPoolable::GetAll<MainCharacter>(QueryID::AllCharacter))
        unit->AttackDamages(damages);
    DmgItem::PrepareNumbers(damages);
    // Projectiles, effects and bars wait in the registry as templates: their pictures at the size
    // their templates give them.
    std::vector<engine::SpriteRenderer*> pictures;
    for (Taviron::Item* item : Vestrel::GameCore::Content::GetPrefabList<Taviron::Item>())
        item->gameObject().GetComponentsInChildren(pictures, true);
    for (engine::SpriteRenderer* picture : pictures) picture->PreparePicture(*camera);
}

void GameManager::SetState(GameState value) {
    _state = value;
    // A battle draws what was rasterised before it started (see PrepareBattlePictures).
    if (value == GameState::Playing) PrepareBattlePictures();
    engine::Textures::HoldRasterising(value == GameState::Playing);
    const std::int32_t level = User::Instance()[ItemID::PlayingLevel];
    // A gesture cut short by a popup or the battle's start leaves no unit hanging off its slot.
    if (value != GameState::Prepare) CancelDrag();
    switch (value) {
        case GameState::Prepare:
            SetPointerListeners(true);
            break;
        case GameState::Playing:
            startTime = std::chrono::system_clock::now();
            engine::Log::Info("level_start " + std::to_string(level));
            UserAnalytics::LevelStart(level);
            SetPointerListeners(false);
            KillMergeHints();
            StopDeciding();  // what an earlier battle of this scene left, so the start runs last again
            if (!dieSubscribed_) {
                dieToken_ =
                    GameEvent::OnCharacterDie.Add([this](CharacterSide side) { OnCharacterDie(side); }, this);
                // Added last, so it runs once every unit has had the start: a side that is empty
                // already (a level without enemies, units left out) would wait for a death forever.
                startToken_ = GameEvent::OnStartGame.Add([this] { DecideEmptySide(); }, this);
                dieSubscribed_ = true;
            }
            break;
        case GameState::Win:
        case GameState::Lose: {
            const bool win = value == GameState::Win;
            const auto seconds =
                std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now() - startTime)
                    .count();
            engine::Log::Info(std::string(win ? "level_win " : "level_lose ") + std::to_string(level) + " " +
                              std::to_string(seconds));
            UserAnalytics::LevelEnd(win, level, seconds);
            // The death listener stays until the scene goes (it ignores deaths once the battle is
            // decided): removed here, inside the announcement of the last death, it would copy the
            // listener list.
            OnEndGame(win);
            break;
        }
        case GameState::Popup:
            break;
    }
    GameEvent::OnGameStateChanged.Invoke(value);
}

void GameManager::OnCharacterDie(CharacterSide side) {
    if (_state != GameState::Playing) return;
    if (HasLivingUnit(side)) return;
    SetState(side == CharacterSide::Player ? GameState::Lose : GameState::Win);
}

int GameManager::LivingUnits(CharacterSide side) {
    return static_cast<int>(Vestrel::GameCore::ILiveContent::Count<MainCharacter>(
        [side](MainCharacter& unit) { return unit.characterSide == side && unit.hp() > 0; }));
}

bool GameManager::HasLivingUnit(CharacterSide side) { return LivingUnits(side) > 0; }

void GameManager::OnEndGame(bool isWin) {
    if (SoundManager* sound = SoundManager::main()) sound->StopMusic();
    isWinning = isWin;
    GameEvent::OnEndGame.Invoke(isWin);
    StartCoroutine(DelayShowPopup(isWin));
    SoundManager::Play(isWin ? "Win" : "Lose");
}

engine::Routine GameManager::DelayShowPopup(bool isWin) {
    co_await engine::Wait::Seconds(kEndDelay);  // scaled: a paused game holds the reward
    if (isLevelBonus) {
        OnLevelBonusEnd();
        User::Instance().OweReward(reward);
    } else {
        PayLevelReward(isWin);
    }
    if (Korvel::Core::BaseScene* scene = Korvel::Core::BaseScene::Instance()) scene->CleanUp();
    if (GameScene* screen = Screen())
        if (engine::Button* shop = screen->btnShop.get()) shop->gameObject().SetActive(false);
    engine::Log::Info("Reward " + std::to_string(reward));
    PopupDoor::Open(SpinRequest{.isWin = isWin, .reward = reward});
}

void GameManager::PayLevelReward(bool isWin) {
    // The counted level, its reward owed and the next map or boss page: one save.
    const User::SaveScope once;
    User& user = User::Instance();
    const std::int32_t L = user[ItemID::PlayingLevel];
    maxValue = L <= 10 ? 5 : 10;
    if (isWin) {
        ChangeIconBossNote();
        ChangeCompletedNote(L);
        const std::int32_t N = User::Saturated(std::int64_t{L} + 1);
        reward = N * 500 + 800;
        if (N >= levelStartRandomReward) reward += 100 * engine::Random::Range(0, maxValue);
        // Owed as the level is counted, in one save: a run that ends from here on is paid at its next
        // start, once.
        user.OweReward(reward, ItemID::PlayingLevel, N);
        if (N % soLevelsInMap == 0) {
            const GameScene* screen = Screen();
            const std::int32_t maps = screen ? static_cast<std::int32_t>(screen->mapsBGSprite.size()) : 0;
            const std::int32_t next = user.MapIndex() + 1;
            user.SetMapIndex(maps > 0 && next >= maps ? 0 : next);
            user.SetSpriteBossIndex(user.SpriteBossIndex() + 1);
            if (GameScene* s = Screen()) s->ResetColor();
        }
        ChangePlayingNote(N);
    } else {
        reward = L * 200 + 1000;
        if (L >= levelStartRandomReward) reward += 100 * engine::Random::Range(0, 5);
        user.OweReward(reward);
    }
}

void GameManager::OnLevelBonusEnd() {
    const std::int32_t L = User::Instance()[ItemID::PlayingLevel];
    maxValue = L <= 10 ? 5 : 10;
    if (isWinning)
        reward = L * 1000 + 1600 + 200 * engine::Random::Range(0, maxValue);
    else
        reward = L * 200 + 1000 + 100 * engine::Random::Range(0, 5);
}

engine::Routine GameManager::OnStart() {
    co_await engine::Wait::Seconds(0.5f);
    if (GameScene* screen = Screen()) screen->OnStart();
}

void GameManager::ChangeCompletedNote(std::int32_t level) {
    GameScene* screen = Screen();
    if (!screen) return;
    const std::int32_t k = level % soLevelsInMap;
    for (std::int32_t i = 0; i <= k && i < static_cast<std::int32_t>(screen->bgBall.size()); ++i)
        screen->SetDot(i, screen->completedNote, false);
}

void GameManager::ChangePlayingNote(std::int32_t level) {
    GameScene* screen = Screen();
    if (!screen) return;
    const std::int32_t k = level % soLevelsInMap;
    if (k < static_cast<std::int32_t>(screen->bgBall.size())) screen->SetDot(k, screen->playingNote, false);
}

void GameManager::ChangeIconBossNote() {
    GameScene* screen = Screen();
    if (!screen) return;
    const GridCreator& grid = GridCreator::Instance();
    const std::int32_t page = User::Instance().SpriteBossIndex();
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(screen->bgBall.size()); ++i) {
        const LevelData* boss = grid.GetBossLevelData(i + kBossLevelsPerPage * page);
        if (!boss) continue;
        // The boss fights on the enemy side, so its note shows the enemy colourway it wears there
        // (a unit's third picture).
        constexpr std::int32_t kEnemyLook = 2;
        std::string icon;
        if (const auto strongest = DoiHinh::StrongestID(boss->doiHinh.quanIDs))
            if (const auto sprite = SpriteManager::Instance().GetSprite(*strongest, kEnemyLook))
                icon = std::string(*sprite);
        screen->SetDot(i, screen->bossNote, true, icon);
    }
}
