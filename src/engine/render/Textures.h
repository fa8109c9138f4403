#pragma once
// The texture cache: SVG pictures from the content folder rasterised at the pixel size they are
// drawn (rounded up so small size changes reuse one texture), and text labels rendered once per
// string and style. A missing or broken picture is logged once and draws nothing. When a scene has
// loaded, whatever the last frame of the scene before did not draw is dropped (DropUnused), so a
// long session holds what one scene draws, not every size and label it ever drew.
#include <filesystem>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

struct TextStyle {
    int pixelSize = 24;
    bool bold = true;
    int outline = 0;  // pixels
    Color outlineColor = Color::Black();
};

class Textures {
public:
    // `path` is relative to the content folder ("art/ui/button.svg").
    // `key`, when given, is set to the cache's own copy of the path, which lives until Generation()
    // changes.
    static const Sprite& Svg(std::string_view path, int pixelWidth, int pixelHeight,
                             std::string_view* key = nullptr);
    // While held (a battle), a picture asked at a size it has not been rasterised at is drawn
    // from the nearest size it has instead: rasterising takes a millisecond or more and allocates,
    // and what a battle draws was rasterised before it began. A picture with no size yet is
    // rasterised all the same. Released, the next asks rasterise the exact sizes again.
    static void HoldRasterising(bool hold);
    static bool RasterisingHeld() { return held_; }
    // The picture's own size (from its view box); {0,0} when missing.
    static Vec2 SvgSize(std::string_view path);
    // White text (tint it when drawing) with an outline in the style's colour.
    static const Sprite& Text(std::string_view utf8, const TextStyle& style);
    // The same for a label whose text changes often (a counter), drawn into textures of its own:
    // two per `owner`, taking turns, so the one the last frame drew stays whole while the other is
    // redrawn in its storage, and a new value allocates nothing. Forgotten by ReleaseLiveText, or
    // like any text when no frame asks for it.
    static const Sprite& LiveText(const void* owner, std::string_view utf8, const TextStyle& style);
    static void ReleaseLiveText(const void* owner);
    // Size the text would take in pixels, without rendering it.
    static Vec2 MeasureText(std::string_view utf8, const TextStyle& style);
    // A small white texture for tinted solid shapes (lines, bars, flashes).
    static const Sprite& White();
    // Drops every texture and the pictures' sources (renderer change, tests).
    static void Clear();
    // Drops every picture and text asked for in no frame since the one before the last EndFrame,
    // and gives the freed memory back to the system (the app calls it when a scene has loaded,
    // before the new scene draws its first frame; a scene may when it has swept its objects away).
    static void DropUnused();
    // A frame has been drawn.
    static void EndFrame();
    // Keeps the pictures of the next frame drawn (a launch's splash) in `file`, and draws them from
    // there in that frame when their SVG bytes and pixel size are the ones kept: a launch then shows
    // its first frame without loading the rasteriser or rasterising. The file is written again at
    // the end of that frame when it lacked something the frame drew; a file that does not read back
    // whole (cut, flipped bytes) is passed over. Empty: nothing kept.
    static void KeepFirstFrame(std::filesystem::path file);
    static size_t Count();
    // Changes whenever a texture is dropped; a caller holding sprites re-fetches them when it moves.
    static uint64_t Generation() { return generation_; }
    // Changes when textures are dropped that a preparer may have made ahead (Clear, DropUnused):
    // what was prepared may be gone.
    static uint64_t Era() { return era_; }

private:
    struct SvgSource {
        std::string text;
        Vec2 size;
        bool ok = false;
        uint64_t hash = 0;  // of text
    };
    static const SvgSource& Source(std::string_view path);
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Looked up by string_view, so asking for a picture's size allocates nothing.
    static inline std::unordered_map<std::string, SvgSource, NameHash, std::equal_to<>> sources_;
    static inline Sprite white_;
    static inline uint64_t generation_ = 1;
    static inline uint64_t era_ = 1;
    // Counts drawn frames; every texture remembers the frame it was last asked for in.
    static inline uint64_t frame_ = 1;
    // A picture at one pixel size. Looked up through SvgKeyView, so a frame that draws only
    // pictures it drew before builds no key string.
    struct SvgKey {
        std::string path;
        int width = 0, height = 0;
    };
    struct SvgKeyView {
        std::string_view path;
        int width = 0, height = 0;
        SvgKeyView(std::string_view p, int w, int h) : path(p), width(w), height(h) {}
        SvgKeyView(const SvgKey& key) : path(key.path), width(key.width), height(key.height) {}  // NOLINT
    };
    struct SvgKeyHash {
        using is_transparent = void;
        size_t operator()(SvgKeyView k) const {
            return std::hash<std::string_view>{}(k.path) * 31 + static_cast<size_t>(k.width) * 4099 +
                   static_cast<size_t>(k.height);
        }
    };
    struct SvgKeyEqual {
        using is_transparent = void;
        bool operator()(SvgKeyView a, SvgKeyView b) const {
            return a.width == b.width && a.height == b.height && a.path == b.path;
        }
    };
    struct Cached {
        Sprite sprite;
        uint64_t used = 0;  // frame_ when last asked for
    };
    static inline std::unordered_map<SvgKey, Cached, SvgKeyHash, SvgKeyEqual> svgs_;
    // The sizes each picture has been rasterised at, for the nearest one while held.
    struct Size {
        int width, height;
    };
    static inline std::unordered_map<std::string, std::vector<Size>, NameHash, std::equal_to<>> sizes_;
    static inline bool held_ = false;
    // Text textures are kept in least-recently-used order; damage numbers and counters would
    // otherwise grow the cache without bound.
    struct CachedText {
        std::string key;
        Sprite sprite;
        uint64_t used = 0;  // frame_ when last asked for
    };
    static inline std::list<CachedText> textLru_;
    static inline std::unordered_map<std::string, std::list<CachedText>::iterator> texts_;
    static inline std::string textKey_;  // the key of the last text asked for, its storage reused
    struct LiveLabel {
        std::string key;  // of the text shown
        Sprite sprites[2];
        int shown = 0;
        uint64_t used = 0;  // frame_ when last asked for
    };
    static inline std::unordered_map<const void*, LiveLabel> live_;
    // Renders white text with its outline into `image` (its storage reused); false when no font
    // can draw it.
    static bool RenderText(std::string_view utf8, const TextStyle& style, Image32& image);
    static void DestroyLive(LiveLabel& label);
    // A picture of the kept frame, as the file holds it.
    struct KeptRaster {
        std::string path;
        uint64_t svgHash = 0;
        Vec2 size;  // the picture's own
        int width = 0, height = 0;
        const uint32_t* pixels = nullptr;  // premultiplied 0xAARRGGBB, width a row: in keptBytes_ or own
        std::vector<uint32_t> own;         // a picture rasterised in the kept frame
        bool used = false;                 // drawn or measured in the kept frame
    };
    static bool InKeptFrame() { return !keptFile_.empty() && frame_ == keptFrame_; }
    static KeptRaster* FindKept(std::string_view path, uint64_t svgHash, int width, int height);
    static void ReadKept();
    static void FinishKeptFrame();
    static inline std::filesystem::path keptFile_;
    static inline uint64_t keptFrame_ = 0;
    static inline std::vector<KeptRaster> kept_;
    static inline std::string keptBytes_;    // the file as read
    static inline bool keptStale_ = false;   // the file lacks something the kept frame drew
    static inline Image32 scratch_;          // a label's pixels on their way to a texture
    static inline std::string textScratch_;  // a label's text, ended by a nul
};

}  // namespace engine
