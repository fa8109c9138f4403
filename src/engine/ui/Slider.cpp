#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::SetValue(float v) {
    value_ = std::clamp(v, minValue, maxValue);
    if (auto* fill = fillRect.get()) {
        fill->anchorMin.x = 0;
        fill->anchorMax.x = normalizedValue();
    }
    if (auto* image = fillImage.get()) {
        image->type = Image::Type::Filled;
        image->fillAmount = normalizedValue();
    }
}

float Slider::normalizedValue() const {
    return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0.f;
}

}  // namespace engine
