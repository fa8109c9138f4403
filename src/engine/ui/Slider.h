#pragma once
// A bar showing a value between minValue and maxValue, either by stretching its fill element's
// right anchor or by cropping a filled image (which keeps rounded ends round).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Image;
class RectTransform;

class Slider : public Component {
public:
    float minValue = 0, maxValue = 1;
    Ref<RectTransform> fillRect;
    Ref<Image> fillImage;

    float value() const { return value_; }
    void SetValue(float v);
    float normalizedValue() const;
    bool WantsUpdate() const override { return false; }

private:
    float value_ = 0;
};

}  // namespace engine
