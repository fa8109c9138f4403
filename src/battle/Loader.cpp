#include "battle/Loader.h"

#include "battle/BaseScene.h"
#include "battle/DontDestroy.h"
#include "core/WaitForSecondsCache.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

namespace Korvel::Core {

using engine::Color;
using engine::GameObject;
using engine::UiFactory;
using engine::Vec2;

Loader::Loader() : txtLoadingDelay(WaitForSecondsCache::Get(0.2f)) {}

Loader& Loader::Create() {
    GameObject& root = UiFactory::CreateCanvas("Loader", 1000);
    root.AddComponent<DontDestroy>();
    Loader& loader = root.AddComponent<Loader>();

    GameObject& cover = UiFactory::CreateStretched("splashBG", root);
    cover.AddComponent<engine::Image>().color = Color::Hex(0x1D1142);  // the splash sky's top
    loader.splashBG = &cover.AddComponent<engine::CanvasGroup>();

    GameObject& art = UiFactory::CreateStretched("Art", cover);
    art.AddComponent<engine::Image>("art/ui/splash_bg.svg");
    loader.coverArt = &art;
    GameObject& logo = UiFactory::CreateElement("Logo", art, {0.5f, 0.62f}, {0, 0}, {440, 330});
    logo.AddComponent<engine::Image>("art/ui/logo.svg").preserveAspect = true;

    GameObject& progress = UiFactory::CreateElement("objProgress", cover, {0.5f, 0.14f}, {0, 0}, {400, 90});
    loader.objProgress = &progress;
    GameObject& bar = UiFactory::CreateElement("Slider", progress, {0.5f, 1}, {0, -18}, {380, 34});
    bar.AddComponent<engine::Image>("art/ui/bar_back.svg");
    GameObject& fillArea = UiFactory::CreateStretched("FillArea", bar, 5);
    GameObject& fill = UiFactory::CreateStretched("Fill", fillArea);
    auto& s = bar.AddComponent<engine::Slider>();
    s.fillImage = &fill.AddComponent<engine::Image>("art/ui/bar_fill.svg");
    s.SetValue(0);
    loader.slider = &s;

    GameObject& label = UiFactory::CreateElement("txtLoading", progress, {0.5f, 0}, {0, 16}, {300, 40});
    auto& text = label.AddComponent<engine::Text>("", 26, Color::Hex(0xFFF4D6));
    text.SetKey("loading", {""});
    text.outline = 2;
    text.outlineColor = Color::Hex(0x3A2210);
    // Left-aligned, so the word holds still while its dots come and go, and started 66 units left of
    // the bar's middle: in the bold face at 26 the word is about 117 units wide and its three dots
    // 30, so the label stays within 8 units of centred however many dots it shows.
    text.alignment = engine::Text::Align::Left;
    label.GetComponent<engine::RectTransform>()->anchoredPosition = {150 - 66, 16};
    loader.txtLoading = &text;
    return loader;
}

void Loader::SetBar(float value) {
    if (auto* s = slider.get()) s->SetValue(value);
}

void Loader::FakeLoading() {
    if (auto* group = objProgress.get()) group->SetActive(true);
    if (GameObject* art = coverArt.get()) art->SetActive(true);
    const float from = slider ? slider->value() : 0.f;
    barTween_ = engine::Tweens::Value(from, 0.8f, 3.f, [this](float v) { SetBar(v); })
                    .SetEase(engine::Ease::Linear)
                    .Unscaled()
                    .Link(this);
    txtLoadingRoutine = StartCoroutine(IE_TextLoading());
}

void Loader::LoadScene(const std::string& sceneName) {
    gameObject().SetActive(true);
    if (auto* cover = splashBG.get()) cover->alpha = 1;
    const bool fromSplash = BaseScene::currentSceneName == SceneName::SplashScene;
    if (auto* group = objProgress.get()) group->SetActive(fromSplash);
    if (GameObject* art = coverArt.get()) art->SetActive(fromSplash);
    BaseScene::prevSceneName = BaseScene::currentSceneName;
    StartCoroutine(IE_LoadScene(sceneName));
}

engine::Routine Loader::IE_LoadScene(std::string sceneName) {
    auto operation = engine::SceneManager::LoadSceneAsync(sceneName);
    operation->allowSceneActivation = true;
    while (!operation->isDone) co_await engine::Wait::NextFrame();

    auto fadeThenHide = [this](float seconds) {
        const float from = splashBG ? splashBG->alpha : 1.f;
        fadeTween_ = engine::Tweens::Value(from, 0, seconds,
                                           [this](float a) {
                                               if (auto* cover = splashBG.get()) cover->alpha = a;
                                           })
                         .Unscaled()
                         .Link(this)
                         .OnComplete([this] { gameObject().SetActive(false); });
    };
    if (BaseScene::prevSceneName != SceneName::SplashScene) {
        fadeThenHide(1.f);
        co_return;
    }
    // The fake progress may still be running; the real end of loading takes the bar over.
    barTween_.Kill();
    const float from = slider ? slider->value() : 0.f;
    barTween_ = engine::Tweens::Value(from, 1.f, 1.f, [this](float v) { SetBar(v); })
                    .SetEase(engine::Ease::Linear)
                    .Unscaled()
                    .Link(this)
                    .OnComplete([this, fadeThenHide] {
                        if (txtLoadingRoutine) {
                            StopCoroutine(txtLoadingRoutine);
                            txtLoadingRoutine = {};
                        }
                        fadeThenHide(0.5f);
                    });
}

engine::Routine Loader::IE_TextLoading() {
    // "Loading" and its dots, the word in the player's language.
    static const char* const kDots[4] = {"", ".", "..", "..."};
    if (auto* t = txtLoading.get()) t->SetKey("loading", {kDots[0]});
    co_await txtLoadingDelay;
    for (int counter = 1; counter < 1000; ++counter) {
        if (auto* t = txtLoading.get()) t->SetKey("loading", {kDots[counter % 4]});
        co_await txtLoadingDelay;
    }
}

}  // namespace Korvel::Core
