#include "battle/GameScene.h"

#include "battle/GameManager.h"
#include "battle/GridCreator.h"
#include "battle/LevelPrefab.h"
#include "battle/MapManager.h"
#include "battle/OpeningSkills.h"
#include "battle/Slot.h"
#include "core/ContentPoolable.h"
#include "core/GameEvent.h"
#include "core/SceneState.h"
#include "core/SoundManager.h"
#include "data/ItemID.h"
#include "data/SpriteManager.h"
#include "engine/core/Log.h"
#include "engine/platform/HttpClient.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "profile/User.h"
#include "units/BaseCharacterController.h"
#include "units/CharacterStunTask.h"
#include "units/UnitTemplates.h"

using engine::Color;
using engine::GameObject;
using engine::SpriteRenderer;
using engine::UiFactory;
using engine::Vec2;

namespace {
constexpr float kCameraSize = 8.f;  // half the view height in world units
constexpr float kBoardCenterY = -0.9f;
constexpr float kHalfGap = 0.35f;  // the lane between the two halves of the board
constexpr int kDots = 7;
constexpr const char* kConnectionError = "Connection Error";
constexpr const char* kConnectionText = "Plase check your internet connection to continue playing";

std::vector<std::string> Sprites(std::initializer_list<ItemID> ids) {
    std::vector<std::string> out;
    for (ItemID id : ids) out.emplace_back(SpriteManager::Instance().GetSprite(id, 0).value_or(""));
    return out;
}

std::string LevelText(const char* prefix, int level) { return prefix + std::to_string(level + 1); }
}  // namespace

Vec2 GameScene::SlotCenter(int column, int row) {
    const float x = (column - (kColumns - 1) / 2.f) * kSlotSize;
    const float rowFromMiddle = row - (kRows - 1) / 2.f;
    const float y = kBoardCenterY + rowFromMiddle * kSlotSize + (row >= kRows / 2 ? kHalfGap : -kHalfGap);
    return {x, y};
}

GameScene::GameScene() {
    sceneName = Korvel::Core::SceneName::GameScene;
    mapsBGSprite = Sprites({ItemID::mapBG_1, ItemID::mapBG_2, ItemID::mapBG_3, ItemID::mapBG_4,
                            ItemID::mapBg_5, ItemID::mapBg_6});
    mapsBgNoel = Sprites({ItemID::mapBG_Noel, ItemID::mapBG_1, ItemID::mapBG_3, ItemID::mapBG_4,
                          ItemID::mapBg_5, ItemID::mapBg_6});
}

GameScene* GameScene::main() { return dynamic_cast<GameScene*>(BaseScene::Instance()); }

void GameScene::Start() {
    CommonStart();
    // Without a board controller the screen still shows itself.
    if (!GameManager::Instance()) Init();
}

void GameScene::Init() {
    isPlaying = false;
    SetGroupInteractable(true);
    if (engine::Button* play = btnPlay.get()) {
        play->onClick.Clear();
        play->onClick.Add([this] { OnStart(); });
        play->gameObject().SetActive(true);
    }
    if (GameObject* overlay = sceneOverlayCanvas.get()) overlay->SetActive(false);
    if (GameObject* note = noteBG.get()) note->SetActive(true);
    if (engine::Text* label = txtLevel.get())
        label->text = LevelText("LEVEL ", User::Instance()[ItemID::PlayingLevel]);
    GameEvent::OnItemChanged.Remove(this, &GameScene::OnItemChanged);
    GameEvent::OnItemChanged.Add(this, &GameScene::OnItemChanged);
    ready_ = true;
    engine::Log::Info("GameScene ready");
}

void GameScene::OnItemChanged(ItemID id, int value) {
    if (id == ItemID::PlayingLevel && !GameManager::isPlayLevelBonus)
        if (engine::Text* label = txtLevel.get()) label->text = LevelText("Level ", value);
}

void GameScene::ResetColor() {
    for (size_t i = 0; i < bgBall.size(); ++i) SetDot(static_cast<int>(i), nextNote, false);
}

void GameScene::SetDot(int index, const std::string& picture, bool bossShown, const std::string& icon) {
    if (index < 0) return;
    const auto i = static_cast<size_t>(index);
    if (i < bgBall.size())
        if (engine::Image* dot = bgBall[i].get()) dot->picture = picture;
    if (i < bossesIcon.size())
        if (engine::Image* boss = bossesIcon[i].get()) {
            boss->gameObject().SetActive(bossShown);
            if (bossShown && !icon.empty()) boss->picture = icon;
        }
}

void GameScene::ShowButtonGroup(bool shown) {
    if (GameObject* group = btnGroup.get())
        if (group->activeSelf() != shown) group->SetActive(shown);
}

void GameScene::SetGroupInteractable(bool interactable) {
    groupInteractable = interactable;
    if (engine::Button* play = btnPlay.get()) play->interactable = interactable;
}

void GameScene::SpawnBoard(bool levelBonus, std::int32_t level) {
    const bool noel = theme == Korvel::Core::Theme::Noel;
    const std::vector<std::string>& sprites = noel ? mapsBgNoel : mapsBGSprite;
    const std::int32_t index = User::Instance().MapIndex();
    if (SpriteRenderer* bg = mapBG.get()) {
        const bool has = index >= 0 && static_cast<size_t>(index) < sprites.size() && !sprites[index].empty();
        bg->gameObject().SetActive(has);
        if (has) bg->picture = sprites[static_cast<size_t>(index)];
    }
    Slot::InitAll();
    if (levelBonus)
        MapManager::SpawnLevelBonus(level);
    else
        MapManager::Spawn(level);
}

void GameScene::OnStart() {
    SoundManager::Play("BtnClick");
    SetGroupInteractable(false);
    const GameManager* manager = GameManager::Instance();
    if (check_internet && !(manager && manager->isLevelBonus)) {
        StartCoroutine(checkInternetConnection([this](bool ok) {
            if (ok) return ContinueStart();
            // The notice popup comes with the popup framework; until then the notice is logged.
            engine::Log::Warning(std::string(kConnectionError) + ": " + kConnectionText);
            SetGroupInteractable(true);
        }));
        return;
    }
    ContinueStart();
}

engine::Routine GameScene::checkInternetConnection(std::function<void(bool)> callback) {
    engine::HttpRequest request;
    request.url = connectionCheckUrl;
    request.connectTimeout = std::chrono::milliseconds(kConnectTimeoutMs);
    request.totalTimeout = std::chrono::milliseconds(kTotalTimeoutMs);
    request.maxResponseBytes = 64 * 1024;  // the answer is only looked at for success
    engine::HttpResponse response = engine::HttpClient::Main().Send(std::move(request));
    co_await engine::Wait::Until([&response] { return response.IsDone(); });
    if (!response.Ok()) engine::Log::Info("Connection check failed: " + response.Error());
    callback(response.Ok());
}

void GameScene::ContinueStart() {
    if (GameObject* overlay = sceneOverlayCanvas.get()) overlay->SetActive(true);
    isPlaying = true;
    if (SoundManager* sound = SoundManager::main()) sound->PlayMusic("Battle");
    if (GameManager* manager = GameManager::Instance()) manager->SetState(GameState::Playing);
    // The pre-battle interface hides while the battle runs.
    if (engine::Button* play = btnPlay.get()) play->gameObject().SetActive(false);
    if (GameObject* note = noteBG.get()) note->SetActive(false);
    if (show_skill) {
        if (SkillUnlocked(ItemID::CAB)) PlaySkillCAB(ItemID::CAB);
        if (SkillUnlocked(ItemID::GUN)) PlaySkillGUN(ItemID::GUN);
        StartCoroutine(WaitForStart(1));
        if (SkillUnlocked(ItemID::BALL)) PlaySkillBALL(ItemID::BALL);
    }
    GameEvent::OnStartGame.Invoke();
}

bool GameScene::SkillUnlocked(ItemID id) {
    const UserSkill* skill = User::Instance().GetSkill(id);
    return skill && skill->unlocked;
}

namespace {
std::int32_t SkillDmg(ItemID id) {
    const UserSkill* skill = User::Instance().GetSkill(id);
    return skill ? skill->GetSkillDmg() : 0;
}
}  // namespace

void GameScene::PlaySkillCAB(ItemID id) {
    MainCharacter* target = OpeningSkills::CabTarget(OpeningSkills::LivingEnemies());
    if (!target) return;
    const float y = target->transform().position().y;
    skillCasts.push_back({id, {OpeningSkills::kEmitX, y, 0}, {}, target, SkillDmg(id)});
}

void GameScene::PlaySkillGUN(ItemID id) {
    MainCharacter* target = OpeningSkills::GunTarget(OpeningSkills::LivingEnemies());
    if (!target) return;
    skillCasts.push_back({id, OpeningSkills::kGunEmit, target->BellyPosition(), target, SkillDmg(id)});
}

void GameScene::PlaySkillBALL(ItemID id) {
    const OpeningSkills::BallShot shot = OpeningSkills::BallTarget();
    skillCasts.push_back({id, shot.start, shot.aim, nullptr, SkillDmg(id)});
}

engine::Routine GameScene::WaitForStart(float duration) {
    co_await engine::Wait::Seconds(duration);
    if (!SkillUnlocked(ItemID::ICE)) co_return;
    SoundManager::Play("Wind");
    skillCasts.push_back({ItemID::ICE, OpeningSkills::kIceEmit, {}, nullptr, SkillDmg(ItemID::ICE)});
    // Units killed or pooled meanwhile read as none.
    std::vector<Vestrel::GameCore::ContentRef<MainCharacter>> frozen;
    for (MainCharacter* unit : OpeningSkills::LivingEnemies()) frozen.emplace_back(unit);
    co_await engine::Wait::Seconds(0.25f);
    const std::int32_t dmg = SkillDmg(ItemID::ICE);
    for (const auto& ref : frozen)
        if (MainCharacter* unit = ref.get()) unit->GetHitBySkill(dmg, AnimDirection::Len, ItemID::None, {});
    co_await engine::Wait::Seconds(0.6f);
    const std::vector<size_t> stunned = OpeningSkills::IceStunIndices(frozen.size());
    SoundManager::Play("ICE");
    for (size_t i : stunned)
        if (MainCharacter* unit = frozen[i].get())
            if (auto* controller = unit->GetModule<Taviron::BaseCharacterController>();
                controller && controller->stunTask)
                controller->AddTriggerTask(controller->stunTask);
}

void GameScene::Build(engine::Scene&) {
    engine::SortingLayers::Define(
        {"Background", "Default", "Board", "Character", "Effect", "UI", "Foreground"});

    GameObject& cameraObject = GameObject::Create("GameCamera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = kCameraSize;
    camera.backgroundColor = Color::Hex(0x20304A);

    GameObject& background = GameObject::Create("MapBG");
    auto& bg = background.AddComponent<SpriteRenderer>("art/maps/mapBG_1.svg",
                                                       Vec2{kCameraSize * 2 * 9.f / 16.f * 1.25f, 0});
    bg.SetSortingLayer("Background");

    GameObject& registry = GameObject::Create("Content");
    std::vector<Vestrel::GameCore::ContentEntry> entries{{{"Slot_0", Slot::BuildTemplate}, "board/slot"}};
    for (auto& entry : UnitTemplates::Entries(unitOptions)) entries.push_back(std::move(entry));
    registry.AddComponent<Vestrel::GameCore::ContentPoolable>(std::move(entries));

    GameObject& canvas = UiFactory::CreateCanvas("BattleScreen", 10);
    GameObject& note = UiFactory::CreateElement("noteBG", canvas, {0.5f, 1}, {0, -110}, {420, 50});
    std::vector<engine::Ref<engine::Image>> dots, bosses;
    for (int i = 0; i < kDots; ++i) {
        const float x = (i - (kDots - 1) / 2.f) * 56.f;
        GameObject& dot =
            UiFactory::CreateElement("Dot" + std::to_string(i), note, {0.5f, 0.5f}, {x, 0}, {34, 34});
        dots.emplace_back(&dot.AddComponent<engine::Image>("art/ui/level/dot_future.svg"));
        GameObject& boss = UiFactory::CreateElement("Boss", dot, {0.5f, 0.5f}, {0, 0}, {40, 40});
        bosses.emplace_back(&boss.AddComponent<engine::Image>("art/ui/level/boss.svg"));
        boss.SetActive(false);
    }
    GameObject& level = UiFactory::CreateElement("txtLevel", canvas, {0.5f, 1}, {0, -55}, {300, 50});
    auto& levelText = level.AddComponent<engine::Text>("LEVEL 1", 36);
    levelText.outline = 3;
    GameObject& group = UiFactory::CreateElement("btnGroup", canvas, {0.5f, 0}, {0, 0}, {540, 1});
    GameObject& play = UiFactory::CreateElement("btnPlay", group, {0.5f, 0}, {0, 40}, {210, 64});
    play.AddComponent<engine::Image>("art/ui/buttons/btn_battle.svg");
    auto& playButton = play.AddComponent<engine::Button>();
    GameObject& overlay = UiFactory::CreateCanvas("sceneOverlayCanvas", 11);
    overlay.SetActive(false);

    GameObject& sceneObject = GameObject::Create("GameScene");
    auto& scene = sceneObject.AddComponent<GameScene>();
    scene.GameCamera = &camera;
    scene.UICamera = &camera;
    scene.mapBG = &bg;
    scene.bgBall = std::move(dots);
    scene.bossesIcon = std::move(bosses);
    scene.noteBG = &note;
    scene.txtLevel = &levelText;
    scene.btnGroup = &group;
    scene.btnPlay = &playButton;
    scene.sceneOverlayCanvas = &overlay;
    auto& manager = sceneObject.AddComponent<GameManager>();
    manager.mainCamera = &camera;
}
