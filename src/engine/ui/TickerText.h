#pragma once
// A one-line label for a value that changes every second (a countdown, a timer): drawn a character
// at a time from one texture per character, so a new value renders no new texture and allocates
// nothing once its characters have been drawn. `prepare` names the characters it will show; their
// textures are made at its first draw (the frame it appears), not in the frame a new one first
// shows. Characters sit side by side (no kerning), centred vertically in the rectangle, aligned
// left, centred or right; no shrinking: size the box for the longest value.
//
//     auto& left = object.AddComponent<engine::TickerText>(22, engine::Color::White());
//     left.prepare = "0123456789:ms ";
//     left.text = "4m 59s";                    // from TimeSchedule::GetStringTime
#include <array>
#include <string>

#include "engine/core/Color.h"
#include "engine/render/Sprite.h"
#include "engine/render/Textures.h"
#include "engine/ui/Graphic.h"

namespace engine {

class TickerText : public Graphic {
public:
    enum class Align { Left, Center, Right };
    static constexpr int kMaxCharacters = 24;  // characters past these are not drawn

    std::string text;
    std::string prepare;
    float fontSize = 28;  // canvas units
    float outline = 0;    // canvas units
    Color outlineColor = Color::Hex(0x2B1A10);
    bool bold = true;
    Align alignment = Align::Center;

    TickerText() { raycastTarget = false; }
    TickerText(float size, Color color_) : TickerText() {
        fontSize = size;
        color = color_;
    }

    void DrawUi(Renderer& renderer, const RectTransform& rect, float alpha) override;
    // Canvas units the text takes at `scale` pixels a unit (tests, and placing what follows it).
    float Width(float scale);

private:
    TextStyle StyleAt(float scale) const;
    // Splits `text` into characters with their sprites; answers how many.
    int Glyphs(float scale, std::array<Sprite, kMaxCharacters>& out);
    void Prepare(const TextStyle& style);

    std::string prepared_;  // what `prepare` was when its textures were made, at preparedStyle_
    TextStyle preparedStyle_;
    std::uint64_t preparedEra_ = 0;
};

}  // namespace engine
