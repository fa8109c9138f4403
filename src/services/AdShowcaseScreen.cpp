#include "services/AdShowcaseScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputBlock.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TickerText.h"
#include "engine/ui/UiFactory.h"

namespace MyGame {

using engine::Color;
using engine::GameObject;
using engine::UiFactory;

namespace {
constexpr float kTierSeconds = 0.9f;  // each tier of the climbing hero
constexpr float kPi = 3.14159265f;

engine::Text& Label(GameObject& parent, const char* name, const std::string& text, engine::Vec2 anchor,
                    engine::Vec2 position, engine::Vec2 size, float fontSize, Color color) {
    GameObject& object = UiFactory::CreateElement(name, parent, anchor, position, size);
    auto& label = object.AddComponent<engine::Text>(text, fontSize, color);
    label.outline = 2;
    return label;
}

GameObject& Picture(GameObject& parent, const std::string& name, const std::string& picture,
                    engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    GameObject& object = UiFactory::CreateElement(name, parent, anchor, position, size);
    object.AddComponent<engine::Image>(picture).preserveAspect = true;
    return object;
}

GameObject& PressablePicture(GameObject& parent, const std::string& name, const std::string& picture,
                             engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                             std::function<void()> onPress) {
    GameObject& object = Picture(parent, name, picture, anchor, position, size);
    object.AddComponent<engine::Button>().onClick.Add([press = std::move(onPress)] {
        if (press) press();
    });
    return object;
}
}  // namespace

AdShowcaseScreen& AdShowcaseScreen::Create(GameObject& parent, std::function<void()> onClose,
                                           std::function<void()> onClick) {
    GameObject& root = UiFactory::CreateCanvas("AdShowcase", 900, &parent);
    auto& screen = root.AddComponent<AdShowcaseScreen>();
    screen.onClose_ = std::move(onClose);
    screen.onClick_ = std::move(onClick);
    root.AddComponent<engine::InputBlock>();  // a press on the ad never reaches the game
    GameObject& back = UiFactory::CreateStretched("Back", root);
    back.AddComponent<engine::Image>("", Color::Hex(0x1B1030));
    GameObject& map = UiFactory::CreateStretched("Map", back);
    map.AddComponent<engine::Image>("art/maps/mapBG_2.svg", Color(1, 1, 1, 0.45f));

    Label(back, "Title", "MERGE LEGION", {0.5f, 1}, {0, -130}, {500, 80}, 58, Color::Hex(0xFFD23F));
    Label(back, "Tagline", "Merge heroes. Win every battle.", {0.5f, 1}, {0, -190}, {480, 40}, 26,
          Color::White());

    // The hero climbing its tiers, one picture of each, one shown at a time.
    for (int i = 0; i < kTiers; ++i) {
        GameObject& tier = Picture(back, "Tier" + std::to_string(i + 1),
                                   "art/icons/units/Danh_Gan_" + std::to_string(i + 1) + ".svg", {0.5f, 0.5f},
                                   {0, 110}, {230, 230});
        tier.SetActive(false);
        screen.tiers_[i] = &tier;
    }
    // The ranged line-up marching below it.
    for (int i = 0; i < kMarchers; ++i)
        screen.marchers_[i] = &Picture(back, "Marcher" + std::to_string(i),
                                       "art/icons/units/Danh_Xa_" + std::to_string(2 * i + 1) + ".svg",
                                       {0.5f, 0.5f}, {-200.f + 100.f * i, -110}, {90, 90});
    // The battle skills circling the hero.
    const char* skillNames[kSkills] = {"BALL", "CAB", "GUN", "ICE"};
    for (int i = 0; i < kSkills; ++i)
        screen.skills_[i] = &Picture(back, std::string("Skill") + skillNames[i],
                                     std::string("art/icons/skills/") + skillNames[i] + ".svg", {0.5f, 0.5f},
                                     {0, 110}, {70, 70});

    GameObject& cta = PressablePicture(back, "PlayNow", "art/ui/buttons/btn_green.svg", {0.5f, 0}, {0, 190},
                                       {300, 96}, [&screen] {
                                           if (screen.onClick_) screen.onClick_();
                                       });
    Label(cta, "Label", "PLAY NOW", {0.5f, 0.5f}, {0, 4}, {260, 60}, 36, Color::White());
    screen.cta_ = &cta;

    // The seconds tick in a TickerText beside their fixed words: a new second renders nothing.
    screen.countdownWords_ = &Label(back, "Countdown", "", {0, 1}, {80, -40}, {140, 36}, 22, Color::White());
    screen.countdownWords_->alignment = engine::Text::Align::Right;
    GameObject& seconds = UiFactory::CreateElement("Seconds", back, {0, 1}, {206, -40}, {100, 36});
    auto& ticker = seconds.AddComponent<engine::TickerText>(22, Color::White());
    ticker.outline = 2;
    ticker.alignment = engine::TickerText::Align::Left;
    ticker.prepare = "0123456789s";
    screen.countdown_ = &ticker;
    screen.countdownEnd_ =
        &Label(back, "CountdownEnd", "", {0, 1}, {130, -40}, {240, 36}, 22, Color::White());
    GameObject& barBack = UiFactory::CreateElement("Bar", back, {0.5f, 1}, {0, -8}, {540, 10});
    barBack.AddComponent<engine::Image>("", Color(0, 0, 0, 0.5f));
    GameObject& fill = UiFactory::CreateStretched("Fill", barBack);
    auto& bar = fill.AddComponent<engine::Image>("", Color::Hex(0xFFD23F));
    bar.type = engine::Image::Type::Filled;
    screen.bar_ = &bar;

    GameObject& close = PressablePicture(back, "Close", "art/ui/buttons/btn_close.svg", {1, 1}, {-44, -44},
                                         {64, 64}, [&screen] {
                                             if (screen.onClose_) screen.onClose_();
                                         });
    close.SetActive(false);
    screen.close_ = &close;
    root.SetActive(false);
    return screen;
}

void AdShowcaseScreen::Show(float seconds, bool rewarded) {
    length_ = seconds;
    rewarded_ = rewarded;
    played_ = time_ = 0;
    closeOffered_ = false;
    shownSecond_ = shownTier_ = -1;
    if (GameObject* close = close_.get()) close->SetActive(false);
    gameObject().SetActive(true);
    SetPlayed(0);
    Update();
}

void AdShowcaseScreen::Hide() { gameObject().SetActive(false); }

bool AdShowcaseScreen::shown() const { return gameObject().activeSelf(); }

void AdShowcaseScreen::SetPlayed(float seconds) {
    played_ = seconds;
    if (engine::Image* bar = bar_.get()) bar->fillAmount = length_ > 0 ? std::min(1.f, played_ / length_) : 1;
    const int left = static_cast<int>(std::ceil(std::max(0.f, length_ - played_)));
    if (left != shownSecond_) ShowCountdown(left);
    if (!closeOffered_ && played_ >= length_) {
        closeOffered_ = true;
        if (GameObject* close = close_.get()) close->SetActive(true);
    }
}

void AdShowcaseScreen::ShowCountdown(int secondsLeft) {
    shownSecond_ = secondsLeft;
    engine::Text* words = countdownWords_.get();
    engine::TickerText* ticker = countdown_.get();
    engine::Text* end = countdownEnd_.get();
    if (!words || !ticker || !end) return;
    const bool counting = secondsLeft > 0;
    words->gameObject().SetActive(counting);
    ticker->gameObject().SetActive(counting);
    end->gameObject().SetActive(!counting);
    if (!counting) {
        end->text = rewarded_ ? "Reward earned!" : "You can close the ad";
        return;
    }
    const char* said = rewarded_ ? "Reward in" : "Ad ends in";
    if (words->text != said) words->text = said;
    char left[16];  // the seconds and "s": within the small-string buffer, so no allocation
    std::snprintf(left, sizeof left, "%ds", std::min(secondsLeft, 99999999));
    ticker->text = left;
}

void AdShowcaseScreen::Update() {
    time_ += engine::Time::unscaledDeltaTime();
    if (engine::Input::BackPressed() && onClose_) {
        // Taken, so that the notice an early close opens is not closed by the same press.
        engine::Input::UseBack();
        onClose_();
        return;
    }
    const int tier = static_cast<int>(time_ / kTierSeconds) % kTiers;
    if (tier != shownTier_) {
        if (shownTier_ >= 0)
            if (GameObject* previous = tiers_[shownTier_].get()) previous->SetActive(false);
        if (GameObject* next = tiers_[tier].get()) next->SetActive(true);
        shownTier_ = tier;
    }
    // A tier drops in as it is merged, then settles. Positions only: a picture drawn at a new size
    // would be rasterised again.
    const float sinceMerge = std::fmod(time_, kTierSeconds);
    const float drop = 40 * std::max(0.f, 1 - sinceMerge * 5);
    if (GameObject* hero = tiers_[tier].get())
        if (auto* rect = hero->GetComponent<engine::RectTransform>())
            rect->anchoredPosition = {0, 110 + drop};
    for (int i = 0; i < kMarchers; ++i)
        if (GameObject* m = marchers_[i].get()) {
            auto* rect = m->GetComponent<engine::RectTransform>();
            const float step = std::sin(time_ * 6 + i * 1.3f);
            if (rect) rect->anchoredPosition = {-200.f + 100.f * i + 8 * step, -110 + 10 * std::abs(step)};
        }
    for (int i = 0; i < kSkills; ++i)
        if (GameObject* s = skills_[i].get()) {
            auto* rect = s->GetComponent<engine::RectTransform>();
            const float angle = time_ * 1.4f + i * kPi / 2;
            if (rect) rect->anchoredPosition = {150 * std::cos(angle), 110 + 105 * std::sin(angle)};
        }
    if (GameObject* cta = cta_.get())
        if (auto* rect = cta->GetComponent<engine::RectTransform>())
            rect->anchoredPosition = {0, 190 + 6 * std::sin(time_ * 5)};
}

}  // namespace MyGame
