#pragma once
// The lucky spin, opened by the board controller 3.5 s after every battle (won or lost) with the
// battle's gold reward. A needle sweeps without stop over eight sectors, each labelled with a
// multiplier; claim stops it and, after a rewarded video, pays the reward times the sector's
// multiplier; no-thanks (shown after 2 s) pays the plain reward and may be followed by an
// interstitial. There is no random draw: the sector is where the needle was at the press.
//
// The coins fly to the gold counter through FxClaimItem and the popup closes when they have all
// landed; one payment per showing, whatever is pressed meanwhile. Closing leads to the bonus-level
// offer (at most once per bonus level) or, through the loader, to the next battle. The back key
// leaves the spin open: it closes only after its payment.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "battle/GameManager.h"
#include "data/CharacterData.h"
#include "engine/core/GameObject.h"
#include "engine/core/SessionReset.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "profile/LuckySpin.h"
#include "ui/HeroPictures.h"
#include "ui/Popup.h"

class PopupSpin : public Korvel::Core::Popup {
public:
    // Remote setting ("show_bonus_level"); its service sits above this layer and writes it.
    static inline bool show_bonus_level = true;
    static inline const engine::SessionReset resets_{show_bonus_level};
    // The developer panel's choice of bonus level (-1: none), the board controller's own.
    static inline std::int32_t& cheatLevelBonus = GameManager::cheatBonusLevel;

    static constexpr float kRotateSpeed = 7;  // degrees per frame, clockwise
    static constexpr float kNoThanksDelay = 2, kCelebrationGap = 1;
    // The no-thanks line: "领取 +" and the reward in short form, in the player's language.
    static constexpr const char* kEarnKey = "spin.no_thanks";
    static constexpr std::array<const char*, LuckySpin::kSectors> kLabels{"x2", "x3", "x2", "x5",
                                                                          "x2", "x3", "x2", "x4"};

    engine::Ref<engine::RectTransform> iconGold;
    engine::Ref<engine::Text> txtEarn;
    engine::Ref<engine::RectTransform> arrow;
    std::array<engine::Ref<engine::Text>, LuckySpin::kSectors> cellTxts;
    std::array<engine::Ref<engine::GameObject>, LuckySpin::kSectors> lights;
    std::array<std::int32_t, LuckySpin::kSectors> muls{};
    engine::Ref<engine::Button> btnClaim, btnNoThanks;
    engine::Ref<engine::Text> txtReward;
    std::vector<engine::Ref<engine::GameObject>> fxHoaGiayPos;
    engine::Ref<engine::GameObject> heroTf;
    engine::Ref<engine::GameObject> titleWinBG, titleLoseBG;
    engine::Ref<engine::GameObject> fxCoinSpin;

    std::int32_t reward = 0;
    std::int32_t mulReward = 0;
    int spinIdx = 0;
    bool isWin = false;
    const CharacterData* heroData = nullptr;
    float rotateSpeed = kRotateSpeed;
    bool isContinue = false;

    static void BuildTemplate(engine::GameObject& root);
    // Throws std::invalid_argument naming the label that is not "x" and a whole number.
    void ValidateLabels();

    void SetData(bool win, std::int32_t gold);
    void OnShow() override;
    void Close() override;
    // Hidden by any means (a scene change hides every popup): the needle and its ticking stop.
    void OnDisable() override;
    void Update() override;
    bool WantsUpdate() const override { return true; }

    bool isRotate() const { return isRotate_; }
    void SetRotate(bool rotate);
    // The needle's local angle in degrees, 0 to 360 counter-clockwise from the top.
    float NeedleAngle() const { return angle_; }
    void SetNeedleAngle(float degrees);
    // Enters the sector under the needle: multiplied reward, lights and its label.
    void RefreshSector(bool always);

    void OnClaim();
    void OnNoThanks();
    // Pays `gold` through the flight (coins of 50, then the rest) and closes when it has landed.
    void Pay(std::int32_t gold);
    // Whether closing at `playingLevel` offers its bonus level; true sets the level's offered flag.
    static bool TakeBonusOffer(std::int32_t playingLevel);
    // The unit the spin pictures: the melee tier one at level 1, else the saved formation's unit of
    // the highest merge order (the first on ties).
    static ItemID HeroToShow(std::int32_t playingLevel);
    void ShowHeroGraphic(ItemID heroID, AnimID animID);

private:
    engine::Routine ShowNoThanks();
    // Shows the no-thanks line once its delay has passed, unless the reward is chosen.
    void OfferNoThanks();
    engine::Routine Celebrate();
    void SetButtonsLive(bool live);
    static bool OnBonusLevel();

    float angle_ = 0;
    bool isRotate_ = false;
    bool paying_ = false;       // this showing's payment has begun: nothing more is paid
    bool asking_ = false;       // the claim's video is asked for and has not answered
    bool noThanksDue_ = false;  // the no-thanks line's delay has passed
    float bulbsClock_ = 0;
    engine::Ref<engine::RectTransform> bulbs_;
    engine::Ref<engine::GameObject> rays_;  // a won battle's glory
    HeroPictures pictures_;
};
