#pragma once
// The battle scene's main object and its screen (reached through GameScene::main()). Its start runs
// the common scene start and lays out the screen for its shape; the board controller (GameManager)
// then sets the board up and calls Init, which fills in the screen: level label, gold, the
// level-progress strip, the buy buttons, the navigation buttons with their notice dots, the chest
// after a lost battle and the stronger-unit offers.
//
// The screen keeps the game's method names; the work of each part is in a class of its own, made on
// the screen for one call: buying and the free slots (UnitPurchase), the opening skills
// (OpeningSkillCaster), the offers and the chest (ScreenOffers), the navigation buttons and their
// notice dots (ScreenNavigation). The board itself is the board controller's; the screen draws
// around it.
//
// OnStart is the Battle button's handler: the optional connection check, the switch to Playing, the
// opening skills and OnStartGame. Build makes the scene (camera, background, board, screen, board
// controller), registered under the name "GameScene"; BattleScreenUi builds the screen itself.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/BaseScene.h"
#include "battle/SkillCast.h"
#include "core/GameState.h"
#include "data/AnimID.h"
#include "data/CharacterData.h"
#include "data/ItemID.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SessionReset.h"
#include "engine/core/Vec3.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Text.h"
#include "units/UnitTemplates.h"

class LevelPrefab;
class Slot;

class GameScene : public Korvel::Core::BaseScene {
public:
    // Remote settings the screen reads; their service sits above this layer and writes them.
    static inline bool check_internet = false;
    static inline bool show_skill = true;
    // The page the connection check asks for; only http and https are accepted.
    static inline std::string connectionCheckUrl = "https://www.google.com/generate_204";
    static constexpr int kConnectTimeoutMs = 5000, kTotalTimeoutMs = 10000;

    // The tutorial, a layer above, shows and hides the buy buttons itself on the first levels (until
    // TutID::Level2 is completed) once it sets this; until then they show as for a returning player.
    static inline bool tutorialHandlesBuyButtons = false;
    static inline const engine::SessionReset resets_{check_internet, show_skill, connectionCheckUrl,
                                                     tutorialHandlesBuyButtons};

    // How the unit templates are built: simulation leaves out skeletons and pictures. Set once for
    // the whole run, like the content, so a session reset keeps it.
    static inline UnitTemplates::Options unitOptions{};

    engine::Ref<engine::Button> btnPlay;
    engine::Ref<engine::GameObject> btnGroup;
    engine::Ref<engine::GameObject> sceneOverlayCanvas;
    engine::Ref<engine::Canvas> screenCanvas;  // the battle screen's interface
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

    // Buttons (BattleScreenUi builds them).
    engine::Ref<engine::Button> btnBuyMeele, btnBuyRange, btnSetting, btnCard, btnCollection, btnShop,
        btnHero;
    engine::Ref<engine::Button> btnRemoveAds, btnCheat, btnInAppMelee, btnInAppRange;
    engine::Ref<engine::Text> txtRemoveAdsPrice;  // the store's price of ad removal
    engine::Ref<engine::Button> quaBox, conQuaLeft, conQuaRight;
    // Buy-button parts: unit picture, price icon (gold or video), price label, the x2 badge of video
    // mode, and the plate under the price (gold or video colours).
    engine::Ref<engine::Image> iconMeele, iconRange, iconPiceMeele, iconPiceRange;
    engine::Ref<engine::Text> txtGoldMeele, txtGoldRange;
    engine::Ref<engine::GameObject> extraMeele, extraRange;
    engine::Ref<engine::Image> plateMeele, plateRange;
    // Labels.
    engine::Ref<engine::Text> txtGold, conQuaLeftText, conQuaRightText;
    engine::Ref<engine::Text> quaBoxText;  // the chest's gold again, on the box it lands as
    engine::Ref<engine::Image> iconGold;
    engine::Ref<engine::GameObject> levelBg;
    // Notice dots on the card, collection and shop buttons.
    engine::Ref<engine::GameObject> noticeCard, noticeCollection, shopNotice;
    // Where the buy buttons sit on the first levels, and where the offered heroes stand.
    engine::Ref<engine::RectTransform> btnMeleePos, btnRangePos, rangeTf, meleeTf;
    // The pre-battle interface that slides away when the battle starts ("HideUI").
    engine::Ref<engine::RectTransform> hudTop, hudBottom;

    // Unit buying: the tier-one units and the prices shown now (0 while one is owed).
    ItemID meeleID = ItemID::Danh_Gan_1, rangeID = ItemID::Danh_Xa_1;
    std::int32_t meeleGold = 0, rangeGold = 0;
    // What each buy button shows now (melee, ranged): a gold change that leaves it as it is (most
    // landing coins) redraws and rewires nothing.
    struct BuyButtonShown {
        ItemID unit = ItemID::None;
        std::int32_t price = -1;
        bool video = false;
        bool operator==(const BuyButtonShown&) const = default;
    };
    BuyButtonShown buyShown[2];
    // Stronger-unit offers.
    static constexpr std::int32_t levelShowInApp = 4;
    ItemID inAppMeleeID = ItemID::None, inAppRangeID = ItemID::None;
    const CharacterData* inAppMeleeData = nullptr;
    const CharacterData* inAppRangeData = nullptr;
    // The chest of a lost battle: its gold and the multiplier it was drawn with.
    std::int32_t randomReward = 2, quaGold = 0, randomIndex = 0;
    // Main buttons on tablets and very long screens.
    engine::Vec3 scale{0.9f, 0.9f, 1};

    bool isPlaying = false;
    bool groupInteractable = true;
    float waitDuration = 1;
    // The opening skills cast this battle, in casting order: where each was emitted and aimed.
    std::vector<SkillCast> skillCasts;

    GameScene();
    static GameScene* main();

    void Start() override;
    void Init() override;
    // A window resized while the scene plays refits the camera and the canvas to its new shape.
    void LateUpdate() override;
    void FitToScreen();
    void Refresh();
    void OnGameStateChanged(GameState state);
    void OnPopupChanged(int count);

    // Buying (UnitPurchase). The gold forms pay the shown price through the purchase broker and
    // claim one unit; the video forms ask for a rewarded video (placement BuyMeele for both kinds)
    // and claim two.
    void OnBuyMeele();
    void OnBuyRange();
    void OnBuyAdsMeele();
    void OnBuyAdsRange();
    void ClaimMeele();
    void ClaimRange();
    // Free player slots (not in the saved formation): a random one, the front-most (highest row),
    // the back-most (lowest row); among equal rows the first in board order. None when full.
    static Slot* GetAvailableSlot();
    static Slot* GetAvailableMeleeSlot();
    static Slot* GetAvailableRangeSlot();

    // The chest after a lost battle.
    void QuaBay();
    void QuaOnClick();
    void QuaBoxOnClick();

    // Stronger-unit offers: two tiers above the best unit of each kind on the board, capped at the
    // kind's top tier.
    void GetInAppButtonAnim();
    static const CharacterData* FindInappUnitID(const std::vector<CharacterData>& list, ItemID currentMaxID);
    engine::SkeletonGraphic* ShowHeroGraphic(ItemID heroID, AnimID animID, engine::GameObject& parent);
    void OnInAppMelee();
    void OnInAppRange();
    void OnBuyAdsRemove();

    void OnShop();
    void OnCard();
    // The hero roster, which the screen's template shows from its hero button.
    void OnHero();
    void OnOpenCollection();
    void OnSetting();
    void OnCheat();
    void OnNoticeCard();
    void OnNoticeCollection();
    void OnNoticeShop();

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
    // The map background of the profile's map index, behind the board.
    void ShowMapBackground();
    void OnItemChanged(ItemID id, int value);

    static void Build(engine::Scene& scene);

    bool ready() const { return ready_; }
    // The normal level's board, or none (a bonus level, or before the board is built): the board
    // controller's, which builds and owns it.
    LevelPrefab* map() const;

private:
    void ContinueStart();
    void PlaceForScreen();
    void PlayHideUI();

    bool ready_ = false;
    int fittedWidth_ = 0, fittedHeight_ = 0;
    float fittedInset_ = 0;  // the banner's room the layout was fitted to
};
