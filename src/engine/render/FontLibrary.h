#pragma once
// Fonts for the game's labels: a bold Latin face and a CJK fallback, found through fontconfig (the
// Latin one first where its Debian package puts it, the fallback only once a label needs it) and
// opened at the pixel sizes asked for. A label with a character the main face lacks is drawn with
// the fallback face, so Chinese labels never show as boxes.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontLibrary {
public:
    // Opens the fonts on first use; false (and a logged reason) when no usable font exists.
    static bool Init();
    static TTF_Font* FontFor(std::string_view utf8, int pixelSize, bool bold, int outline);
    // The characters of `utf8` (as UTF-8, each once, in order) that the face drawing it lacks: a
    // label is drawn whole in the main face, or whole in the fallback when the main one lacks any
    // of its characters. Everything, when no font could be opened.
    static std::string MissingGlyphs(std::string_view utf8, bool bold = true);
    static const std::string& MainFontPath();
    static const std::string& FallbackFontPath();
    static void Shutdown();

private:
    static bool NeedsFallback(TTF_Font* main, std::string_view utf8);
    // The fallback face's file, asked of fontconfig the first time; empty when there is none.
    static const std::string& Fallback();
    static constexpr const char* kDebianMainFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static inline std::string main_, bold_, fallback_;
    static inline bool ready_ = false, fallbackSought_ = false;
    // Found by (file, size, outline) without copying the file name: both sides are compared as
    // string_view tuples (a tuple of string_view and one of string do not compare directly in
    // every standard library).
    struct KeyLess {
        using is_transparent = void;
        template <class Key>
        static std::tuple<std::string_view, int, int> View(const Key& key) {
            return {std::get<0>(key), std::get<1>(key), std::get<2>(key)};
        }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return View(a) < View(b);
        }
    };
    // Closed with the map, at the latest when the program ends.
    struct Closer {
        void operator()(TTF_Font* font) const;
    };
    static inline std::map<std::tuple<std::string, int, int>, std::unique_ptr<TTF_Font, Closer>, KeyLess>
        open_;
};

}  // namespace engine
