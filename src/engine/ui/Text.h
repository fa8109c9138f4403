#pragma once
// An interface label: UTF-8 text in the game's bold face (CJK falls back to a face that has it),
// aligned in its rectangle, with an optional outline, shrunk to fit when it is too wide. Lines
// break at '\n'.
#include <string>

#include "engine/core/Color.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
public:
    enum class Align { UpperLeft, Upper, UpperRight, Left, Center, Right, LowerLeft, Lower, LowerRight };

    std::string text;
    float fontSize = 28;  // canvas units
    Align alignment = Align::Center;
    bool bold = true;
    float outline = 0;  // canvas units
    Color outlineColor = Color::Hex(0x2B1A10);
    bool shrinkToFit = true;

    Text() { raycastTarget = false; }
    explicit Text(std::string text_, float size = 28, Color color_ = Color::White()) : Text() {
        text = std::move(text_);
        fontSize = size;
        color = color_;
    }
    void DrawUi(Renderer& renderer, const RectTransform& rect, float alpha) override;
};

}  // namespace engine
