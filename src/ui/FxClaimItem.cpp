#include "ui/FxClaimItem.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "battle/BaseScene.h"
#include "battle/DontDestroy.h"
#include "battle/GameScene.h"
#include "core/SoundManager.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputBlock.h"
#include "engine/ui/UiFactory.h"
#include "profile/User.h"
#include "ui/UiBurst.h"

namespace {
constexpr float kSwell = 0.22f;  // how much bigger an icon grows at the top of its flight
constexpr int kReservedIcons = 32;
// Sixty frames of 1/60 s add up to a hair under one second in single precision.
constexpr float kArrivalSlack = 1e-4f;
// The spark's picture name, made once: a landing must not build a string.
const std::string& kSparkPicture() {
    static const std::string picture = FxClaimItem::kSpark;
    return picture;
}
}  // namespace

FxClaimItem& FxClaimItem::Create() {
    engine::GameObject& root = engine::UiFactory::CreateCanvas("FxClaimItem", kSortingOrder);
    root.AddComponent<DontDestroy>();
    auto& fx = root.AddComponent<FxClaimItem>();
    fx.canvas = root.GetComponent<engine::Canvas>();
    fx.rectTf = root.GetComponent<engine::RectTransform>();

    // A clear sheet over the whole screen: it catches every press, so nothing under it is hit.
    engine::GameObject& lock = engine::UiFactory::CreateStretched("lockUI", root);
    lock.AddComponent<engine::Image>().color = engine::Color{0, 0, 0, 0};
    lock.AddComponent<engine::InputBlock>();  // the board under it sees no press either
    lock.SetActive(false);
    fx.lockUI = &lock;

    engine::GameObject& landing = engine::UiFactory::CreateElement("Landing", root, {0, 0}, {0, 0}, {0, 0});
    // Landings come 0.2 s apart and flash for longer: a few flashes, made ahead.
    UiBurst* sparks[3];
    for (UiBurst*& spark : sparks)
        spark = &UiBurst::Spawn(landing, kSparkPicture(), kSparkSize, kSparkSeconds);
    for (UiBurst* spark : sparks) spark->gameObject().SetActive(false);
    fx.landing = landing.GetComponent<engine::RectTransform>();

    fx.flying_.reserve(kReservedIcons);
    fx.idle_.reserve(kReservedIcons);

    Korvel::Core::BaseScene::handUICamera.RemoveOwner(&fx);
    Korvel::Core::BaseScene::handUICamera.Add(
        [](engine::Camera* camera) {
            if (FxClaimItem::HasInstance()) FxClaimItem::Instance()->OnSetupCamera(camera);
        },
        &fx);
    return fx;
}

void FxClaimItem::OnDestroy() { Korvel::Core::BaseScene::handUICamera.RemoveOwner(this); }

void FxClaimItem::OnSetupCamera(engine::Camera*) {
    // Screen-space canvases need no camera; the order is what keeps the flight above the popups.
    if (engine::Canvas* c = canvas.get()) c->sortingOrder = kSortingOrder;
    if (engine::GameObject* lock = lockUI.get()) lock->SetActive(false);
    lockCount = 0;
}

void FxClaimItem::LockUI() {
    ++lockCount;
    if (engine::GameObject* lock = lockUI.get()) lock->SetActive(true);
}

void FxClaimItem::UnlockUI() {
    --lockCount;
    if (lockCount <= 0)
        if (engine::GameObject* lock = lockUI.get()) lock->SetActive(false);
}

void FxClaimItem::ItemMove(ItemID item, int count, engine::Vec2 from, engine::Vec2 to, float delay,
                           Callback eachComplete, Callback allComplete, Callback onClose) {
    const std::uint64_t id = nextFlight_++;
    auto flight = std::make_unique<Flight>();
    flight->id = id;
    flight->eachComplete = std::move(eachComplete);
    flights_.push_back(std::move(flight));
    StartCoroutine(
        Fly(id, item, std::max(count, 0), from, to, delay, std::move(allComplete), std::move(onClose)));
}

engine::Routine FxClaimItem::Fly(std::uint64_t flight, ItemID item, int count, engine::Vec2 from,
                                 engine::Vec2 to, float delay, Callback allComplete, Callback onClose) {
    LockUI();
    // The coins pay into memory as they land; the flight saves once, as it closes (or when the
    // routine is cut short), so no landing frame writes the file. Paid from what the profile owes,
    // a coin moves gold and owed together, so a kill before that save pays the whole rest at the
    // next start.
    std::optional<User::SaveHold> hold(std::in_place);
    if (delay > 0) co_await engine::Wait::RealSeconds(delay);
    if (Flight* f = Find(flight)) f->inAir = count;
    for (int i = 0; i < count; ++i) {
        Launch(flight, item, from, to);
        co_await engine::Wait::RealSeconds(kLaunchGap);
    }
    const auto allLanded = [this, flight] {
        const Flight* f = Find(flight);
        return !f || f->inAir <= 0;
    };
    co_await engine::Wait::Until(allLanded);
    if (allComplete) allComplete();
    co_await engine::Wait::RealSeconds(kCloseDelay);
    if (onClose) onClose();
    hold.reset();
    UnlockUI();
    std::erase_if(flights_, [flight](const auto& f) { return f->id == flight; });
}

void FxClaimItem::Launch(std::uint64_t flight, ItemID item, engine::Vec2 from, engine::Vec2 to) {
    Icon* icon = nullptr;
    while (!icon && !idle_.empty()) {
        icon = idle_.back().get();
        idle_.pop_back();
    }
    if (!icon) icon = &Icon::Create(gameObject());
    icon->SetData(item);
    icon->Place(from, CanvasScale(), 1);
    icon->gameObject().SetActive(true);
    flying_.push_back({icon, flight, from, to, 0});
}

void FxClaimItem::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    const float scale = CanvasScale();
    for (size_t i = 0; i < flying_.size();) {
        Flying& f = flying_[i];
        f.elapsed += dt;
        const float t = std::min(f.elapsed / (kFlightSeconds - kArrivalSlack), 1.f);
        if (Icon* icon = f.icon.get())
            icon->Place(engine::Vec2::Lerp(f.from, f.to, engine::Evaluate(engine::Ease::OutQuad, t)), scale,
                        1 + kSwell * std::sin(t * std::numbers::pi_v<float>));
        if (t < 1) {
            ++i;
            continue;
        }
        // Out of the list before its payment runs: a payment may start another flight.
        const Flying landed = f;
        f = flying_.back();
        flying_.pop_back();
        Land(landed);
    }
}

void FxClaimItem::Land(const Flying& landed) {
    if (Icon* icon = landed.icon.get()) {
        icon->gameObject().SetActive(false);
        idle_.push_back(landed.icon);
    }
    if (engine::RectTransform* at = landing.get()) {
        const float s = CanvasScale();
        at->anchoredPosition = {landed.to.x / s,
                                (static_cast<float>(engine::Screen::height()) - landed.to.y) / s};
        UiBurst::Spawn(at->gameObject(), kSparkPicture(), kSparkSize, kSparkSeconds);
    }
    for (size_t i = 0; i < flights_.size(); ++i) {
        if (flights_[i]->id != landed.flight) continue;
        Flight& flight = *flights_[i];
        --flight.inAir;
        if (flight.eachComplete) flight.eachComplete();
        return;
    }
}

FxClaimItem::Flight* FxClaimItem::Find(std::uint64_t id) {
    for (const auto& f : flights_)
        if (f->id == id) return f.get();
    return nullptr;
}

float FxClaimItem::CanvasScale() const {
    const engine::Canvas* c = canvas.get();
    return c ? c->ScaleFactor() : 1.f;
}

void FxClaimItem::PayGold(std::int32_t gold, std::int32_t instalments, engine::Vec2 from, Callback onClose) {
    const std::int32_t n = std::max<std::int32_t>(instalments, 1);
    const std::int32_t part = gold / n;
    // Owed (and saved) before the first coin flies: a run cut mid-flight pays the rest next time.
    User::Instance().OweMore(part * n);
    auto pay = [part] { PayOwedGold(part); };
    ItemMove(ItemID::Gold, n - 1, from, GoldCounterPoint(), 0, pay, pay, std::move(onClose));
}

void FxClaimItem::AddGold(std::int32_t amount) {
    User::Instance().Add(ItemID::Gold, amount);
    SoundManager::Play("Coin");
}

void FxClaimItem::PayOwedGold(std::int32_t amount) {
    User::Instance().PayReward(amount);
    SoundManager::Play("Coin");
}

engine::Vec2 FxClaimItem::ScreenPoint(const engine::RectTransform& rect) { return rect.ScreenCenter(); }

engine::Vec2 FxClaimItem::GoldCounterPoint() {
    if (const GameScene* screen = GameScene::main())
        if (const engine::Image* icon = screen->iconGold.get())
            if (const auto* rect = icon->gameObject().GetComponent<engine::RectTransform>();
                rect && rect->laidOut())
                return rect->ScreenCenter();
    // Where the counter's coin stands on a phone: the upper-left corner.
    const float s = std::min(engine::Screen::width() / 540.f, engine::Screen::height() / 960.f);
    return {44 * s, 40 * s};
}
