#pragma once
// An interface label: UTF-8 text in the game's bold face (CJK falls back to a face that has it),
// aligned in its rectangle, with an optional outline, shrunk to fit when it is too wide. Lines
// break at '\n'; a wrapping label also breaks them at blanks (and between CJK characters, or inside
// a word too long for a line) to fit its width, and shrinks when the lines overflow its height.
// A label given a key (SetKey) shows that key's text from the string table and follows a change of
// language; writing `text` afterwards takes the label back from the table.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/render/Textures.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Strings.h"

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
    bool wrap = false;
    // A counter's label, whose text changes again and again: a one-line text is drawn into
    // textures of its own, redrawn in place at each change (Textures::LiveText), instead of a
    // cached texture per string.
    bool liveTexture = false;

    Text() {
        raycastTarget = false;
        layout_.lines.reserve(1);  // a pooled label's first text (a damage number) allocates nothing
    }
    explicit Text(std::string text_, float size = 28, Color color_ = Color::White()) : Text() {
        text = std::move(text_);
        fontSize = size;
        color = color_;
    }
    // Shows the string table's text of `key`, its "{0}"... filled with `args`.
    Text& SetKey(std::string key, std::vector<std::string> args = {});
    const std::string& Key() const { return key_; }
    // Looks the key's text up again when the language changed (drawing does it too).
    void Refresh();

    // How a text sits in a box of `size` canvas units at `scale` pixels a unit: the pixel size it
    // is drawn at once shrunk, and whether it then fits (its widest line and its lines' height
    // inside the box).
    struct Fit {
        int pixelSize = 0, designPixelSize = 0;
        bool fits = true;
        float Shrink() const { return designPixelSize > 0 ? float(pixelSize) / float(designPixelSize) : 1.f; }
    };
    Fit FitIn(Vec2 size, float scale) const;
    // The same for the label as its canvas last laid it out (its key's text looked up first).
    Fit FitAsLaidOut();

    void DrawUi(Renderer& renderer, const RectTransform& rect, float alpha) override;
    void OnDestroy() override;
    // The style its lines are rendered in at `scale` screen pixels a canvas unit, before any
    // shrinking to fit: with Textures::Text, a label's texture for a string it will show can be
    // made ahead (a battle's damage numbers).
    TextStyle StyleAt(float scale) const;
    // The style of a label of `fontSize` and `outline` canvas units at `scale` pixels a unit.
    static TextStyle StyleOf(float fontSize, float outline, bool bold, Color outlineColor, float scale);

private:
    // The laid-out lines of the last draw; labels rarely change, so measuring and looking up
    // textures happens only when the text, its size or its box does.
    struct Line {
        Sprite sprite;
        float x, top;  // canvas units inside the rectangle
    };
    struct Layout {
        std::string text;
        float scale = 0, fontSize = 0, outline = 0, width = 0, height = 0;
        Align alignment = Align::Center;
        bool bold = true, shrink = true, wrap = false;
        Color outlineColor;
        uint64_t generation = 0;
        std::vector<Line> lines;
    };
    // The lines `text` breaks into in a box `r` at `scale`, and the style once shrunk to fit.
    int LayOut(float scale, const Rect& r, std::string_view* lines, TextStyle& style) const;
    bool LayoutMatches(float scale, const Rect& r) const;
    // Canvas unit -> screen pixels, at the label's rest scale when its own scale animates.
    float PixelScale(const RectTransform& rt) const;
    void BuildLayout(float scale, const Rect& r);
    Layout layout_;
    std::string key_, keyText_;
    std::vector<std::string> args_;
    std::uint64_t keyGeneration_ = 0;
};

}  // namespace engine
