#pragma once
// The reward flight: an interface layer of its own, above every popup, living for the whole
// process. Popups that pay gold (the lucky spin, the chest, the new-character reward, the shop and
// the collection) start a flight here: coin icons leave the popup's coin one after another, 0.2 s
// apart, each crossing to the battle screen's gold counter in 1 s of real time, and a payment runs
// as each one lands, so the counter rises in steps under the player's eyes. The payments go into
// the profile in memory; a flight saves it once, as it closes (User::SaveHold).
//
// A flight runs on this object, not on the popup that started it: closing the popup early stops
// no payment, and every payment of a flight runs exactly once. While any flight is under way a
// full-screen lock swallows every touch; it lifts when the last flight has ended.
//
//     FxClaimItem::Instance()->PayGold(3600, 3, coinPoint, [spin] { ... });   // 3 x 1200
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "data/ItemID.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Vec2.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/ItemMove.h"

class FxClaimItem : public Singleton<FxClaimItem> {
public:
    using Callback = std::function<void()>;

    static constexpr int kSortingOrder = 50;  // above the popups (20)
    static constexpr float kFlightSeconds = 1, kLaunchGap = 0.2f, kCloseDelay = 0.5f;
    static constexpr float kSparkSize = 110, kSparkSeconds = 0.35f;  // the flash of a coin landing
    static constexpr const char* kSpark = "art/ui/rewards/coin_spark.svg";

    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::GameObject> lockUI;
    engine::Ref<engine::RectTransform> rectTf;
    engine::Ref<engine::RectTransform> landing;  // where the coins flash as they land
    int lockCount = 0;

    // Builds the layer (canvas, lock, no icons yet) as a persistent object and lets every scene
    // start hand it the interface camera.
    static FxClaimItem& Create();

    // Starts one flight of `count` icons of `item` between two screen points (pixels). Each icon
    // that lands runs eachComplete; once all have landed allComplete runs, and onClose half a second
    // later. With `count` 0 nothing flies and allComplete runs in the next frame. `delay` seconds
    // of real time pass before the first icon.
    void ItemMove(ItemID item, int count, engine::Vec2 from, engine::Vec2 to, float delay,
                  Callback eachComplete, Callback allComplete, Callback onClose);
    // Pays `gold` in `instalments` equal payments of gold / instalments (integer division; the rest
    // is not paid), as that many coins fly from `from` to the gold counter. What the coins pay is
    // owed in the profile before they fly (User::OweMore) and paid from it as they land, so the
    // flight's one save at its end loses nothing to a kill mid-flight.
    void PayGold(std::int32_t gold, std::int32_t instalments, engine::Vec2 from, Callback onClose);

    // One payment: `amount` more gold in the profile (no placement) and the "Coin" sound.
    static void AddGold(std::int32_t amount);
    // The same for a payment of the reward the profile owes (User::PayReward): the gold and the
    // rest still owed are saved together.
    static void PayOwedGold(std::int32_t amount);
    // The battle screen's gold counter on screen; the top-left corner's coin without one.
    static engine::Vec2 GoldCounterPoint();
    // The centre of an interface element on screen.
    static engine::Vec2 ScreenPoint(const engine::RectTransform& rect);

    // Every scene start: the layer draws above that scene's popups, unlocked.
    void OnSetupCamera(engine::Camera* camera);
    void LockUI();
    void UnlockUI();

    // Icons in the air, over every flight.
    int InAir() const { return static_cast<int>(flying_.size()); }
    int Flights() const { return static_cast<int>(flights_.size()); }

    void Update() override;
    void OnDestroy() override;

private:
    using Icon = ::ItemMove;
    struct Flight {
        std::uint64_t id = 0;
        int inAir = 0;
        Callback eachComplete;
    };
    struct Flying {
        engine::Ref<Icon> icon;
        std::uint64_t flight = 0;
        engine::Vec2 from, to;
        float elapsed = 0;
    };

    engine::Routine Fly(std::uint64_t flight, ItemID item, int count, engine::Vec2 from, engine::Vec2 to,
                        float delay, Callback allComplete, Callback onClose);
    void Launch(std::uint64_t flight, ItemID item, engine::Vec2 from, engine::Vec2 to);
    void Land(const Flying& flying);
    Flight* Find(std::uint64_t id);
    float CanvasScale() const;

    // Boxed: a payment may start another flight while its own record is in use.
    std::vector<std::unique_ptr<Flight>> flights_;
    std::vector<Flying> flying_;
    std::vector<engine::Ref<Icon>> idle_;
    std::uint64_t nextFlight_ = 1;
};
