#include "battle/FxPart.h"

#include <algorithm>

#include "engine/core/Transform.h"

engine::SpriteRenderer& FxPart::Make(engine::GameObject& parent, const std::string& picture, float width,
                                     const char* sortingLayer, int order) {
    engine::GameObject& go = engine::GameObject::Create(picture.substr(picture.rfind('/') + 1), &parent);
    auto& sprite = go.AddComponent<engine::SpriteRenderer>(picture, engine::Vec2{width, 0});
    sprite.SetSortingLayer(sortingLayer);
    sprite.sortingOrder = order;
    return sprite;
}

void FxPart::Apply(float seconds) const {
    if (!sprite) return;
    const float t = duration > 0 ? std::clamp((seconds - delay) / duration, 0.f, 1.f) : 1.f;
    const float e = engine::Evaluate(ease, t);
    engine::Transform& tf = sprite->transform();
    tf.localPosition = from + (to - from) * e;
    const float s = scaleFrom + (scaleTo - scaleFrom) * e;
    tf.localScale = {s, s, 1};
    tf.localRotation = spin * e;
    // The fade holds the picture bright and lets it go late, so a burst reads at full strength first.
    const float fade = engine::Evaluate(engine::Ease::InQuad, t);
    sprite->color.a = seconds < delay ? 0 : alphaFrom + (alphaTo - alphaFrom) * fade;
}
