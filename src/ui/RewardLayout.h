#pragma once
// The pieces the reward popups share (new hero, unit pack, chest, bonus level): the stage a unit
// stands on (slow rays, a pedestal, the portrait's anchor), the attack and hit-point plates, the
// video button that offers gold, the tier badge, and paying gold in instalments through the
// reward flight (or at once where there is no flight layer).
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "core/PopupDoor.h"
#include "core/SoundManager.h"
#include "data/CharacterData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vec2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "profile/AdLocation.h"
#include "profile/VideoAds.h"

class RewardLayout {
public:
    // The notice "RETRY" / "Video Ads not available", by its string-table keys.
    static constexpr const char* kVideoNoticeTitle = "common.retry";
    static constexpr const char* kVideoNoticeText = "notice.video_unavailable";
    static constexpr const char* kRays = "art/ui/rewards/rays.svg";           // on the dark of a full screen
    static constexpr const char* kWarmRays = "art/ui/rewards/rays_warm.svg";  // on a cream panel

    struct Stage {
        engine::GameObject* hero;  // the portrait's anchor
        engine::GameObject* rays;
    };
    // Rays turning behind a pedestal, the portrait's anchor standing on it, centred at `at`.
    // An item's icon in the theme (SpriteManager::GetIcon: a unit in its winter look under Noel,
    // coins and the video mark as they are), empty for an item without one.
    static std::string SpriteOf(ItemID id);
    static Stage HeroStage(engine::GameObject& parent, engine::Vec2 at);

    struct Stats {
        engine::Text* attack;
        engine::Text* hp;
    };
    // The attack and hit-point plates side by side, centred at `at`.
    static Stats StatRow(engine::GameObject& parent, engine::Vec2 at);

    struct GoldButton {
        engine::Button* button;
        engine::Text* amount;
        engine::RectTransform* coin;  // where the coins fly from
    };
    // A video button offering gold: the video mark, a coin and the amount.
    static GoldButton VideoGoldButton(engine::GameObject& parent, engine::Vec2 at,
                                      engine::Vec2 size = {300, 96});

    // The unit's tier badge (art/board/tier_N.svg); hidden for no unit.
    static void ShowTier(const engine::Ref<engine::Image>& badge, const CharacterData* unit);

    // Pays `gold` in `instalments` payments of gold / instalments as the coins fly from `from` to
    // the gold counter; `onClose` runs when the flight has ended.
    static void PayInInstalments(std::int32_t gold, std::int32_t instalments,
                                 const engine::Ref<engine::RectTransform>& from,
                                 std::function<void()> onClose);

    struct Payment {
        std::int32_t gold, instalments;
    };
    // "Pay 1500 gold for ConQua": what the instalments will add up to, before the first lands.
    static void LogPayment(Payment payment, AdLocation where);
    // The gold a popup offers for a video (its video button pressed): locks its `button` and plays
    // the video at `where`; once it has been watched to its end, while the popup still shows and has
    // not been paid, marks it `paid` and pays what `payment` says the popup offers then, as the
    // coins fly from its `iconGold`, then closes it. A failed video opens the video notice and
    // unlocks the button. A popup that is closing offers nothing.
    template <class P>
    static void PayGoldForVideo(P& popup, AdLocation where, bool P::*paid,
                                engine::Ref<engine::Button> P::*button,
                                std::type_identity_t<Payment (*)(const P&)> payment) {
        if (popup.*paid || popup.isClosing || !popup.shown()) return;
        engine::Button* pressed = (popup.*button).get();
        if (pressed && !pressed->interactable) return;  // its video is already asked for
        SoundManager::Play("BtnClick");
        if (pressed) pressed->interactable = false;
        engine::Ref<P> self(&popup);
        VideoAds::ShowVideoReward(
            where,
            [self, paid, payment, where] {
                P* shown = self.get();
                if (!shown || !shown->shown() || shown->*paid) return;
                shown->*paid = true;
                const Payment pay = payment(*shown);
                LogPayment(pay, where);
                PayInInstalments(pay.gold, pay.instalments, shown->iconGold, [self] {
                    if (P* paying = self.get()) paying->Close();
                });
            },
            [self, paid, button] {
                PopupDoor::NoticeOf(kVideoNoticeTitle, kVideoNoticeText);
                if (P* shown = self.get(); shown && !(shown->*paid))
                    if (engine::Button* retry = (shown->*button).get()) retry->interactable = true;
            });
    }

    // Turns a picture clockwise about its centre, once every `secondsPerTurn` of real time, while shown.
    static void Turn(engine::GameObject& picture, float secondsPerTurn);
};
