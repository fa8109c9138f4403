#include "battle/ConQua.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

void ConQua::Fly() {
    auto* rect = gameObject().GetComponent<engine::RectTransform>();
    if (!rect) return OnQuaMoveFinish();
    gameObject().SetActive(true);
    rect->anchoredPosition = from;
    engine::Ref<engine::RectTransform> target(rect);
    engine::Ref<ConQua> self(this);
    engine::Tweens::Value(0, 1, kFlightSeconds,
                          [target, a = from, b = to](float k) {
                              if (auto* r = target.get())
                                  r->anchoredPosition =
                                      a + (b - a) * k +
                                      engine::Vec2{0, kArcHeight * std::sin(k * std::numbers::pi_v<float>)};
                          })
        .SetEase(engine::Ease::OutQuad)
        .Delay(kDelaySeconds)
        .Link(this)
        .OnComplete([self] {
            if (ConQua* chest = self.get()) chest->OnQuaMoveFinish();
        });
}

void ConQua::OnQuaMoveFinish() {
    if (engine::Button* box = quaBox.get()) {
        box->gameObject().SetActive(true);
        // The box lands with a little bounce.
        engine::Transform& t = box->transform();
        t.localScale = {0.6f, 0.6f, 1};
        engine::Tweens::Scale(t, {1, 1, 1}, 0.35f).SetEase(engine::Ease::OutBack);
    }
    gameObject().SetActive(false);
}
