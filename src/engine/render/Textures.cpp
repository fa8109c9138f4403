#include "engine/render/Textures.h"

#include <SDL2/SDL_ttf.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Graphics.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SvgRasterizer.h"

namespace engine {
namespace {
constexpr size_t kTextCacheLimit = 512;
const Sprite kNone{};

// Pictures are rasterised at the exact size they are drawn: a one-to-one copy is the fast path
// of the software renderer. Sizes above 64 pixels still snap to even ones so that a pulse or a scale tween
// reuses a handful of textures.
int RoundUpSize(int px) {
    px = std::max(1, px);
    return px <= 64 ? px : (px + 1) / 2 * 2;
}

// Writes the cache key of a text in a style into `key`, reusing its storage: a label whose
// texture is cached already then costs no allocation.
void TextKey(std::string_view text, const TextStyle& s, std::string& key) {
    key.assign(text);
    key += '\x1f';
    const int fields[] = {s.pixelSize,
                          s.bold,
                          s.outline,
                          static_cast<int>(s.outlineColor.r * 255),
                          static_cast<int>(s.outlineColor.g * 255),
                          static_cast<int>(s.outlineColor.b * 255)};
    for (int field : fields) {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, field).ptr;
        key.append(digits, end);
        key += ',';
    }
}

}  // namespace

const Textures::SvgSource& Textures::Source(std::string_view path) {
    auto it = sources_.find(path);
    if (it != sources_.end()) return it->second;
    SvgSource src;
    try {
        src.text = Assets::ReadText(path);
        std::string error;
        src.ok = SvgRasterizer::IntrinsicSize(src.text, src.size, error);
        if (!src.ok) Log::Error(Assets::Resolve(path).string() + ": " + error);
    } catch (const AssetError& e) {
        Log::Error(e.what());
    }
    return sources_.emplace(std::string(path), std::move(src)).first->second;
}

Vec2 Textures::SvgSize(std::string_view path) {
    const SvgSource& src = Source(path);
    return src.ok ? src.size : Vec2{};
}

const Sprite& Textures::Svg(std::string_view path, int pixelWidth, int pixelHeight, std::string_view* key) {
    if (key) *key = {};
    Renderer* renderer = Graphics::renderer();
    if (!renderer) return kNone;
    const int w = RoundUpSize(pixelWidth), h = RoundUpSize(pixelHeight);
    if (auto it = svgs_.find(SvgKeyView{path, w, h}); it != svgs_.end()) {
        if (key) *key = it->first.path;
        it->second.used = frame_;
        return it->second.sprite;
    }
    if (held_)
        if (auto sizes = sizes_.find(path); sizes != sizes_.end() && !sizes->second.empty()) {
            const auto nearest = std::min_element(sizes->second.begin(), sizes->second.end(),
                                                  [w, h](const Size& a, const Size& b) {
                                                      return std::abs(a.width - w) + std::abs(a.height - h) <
                                                             std::abs(b.width - w) + std::abs(b.height - h);
                                                  });
            const auto it = svgs_.find(SvgKeyView{path, nearest->width, nearest->height});
            if (key) *key = it->first.path;
            it->second.used = frame_;
            return it->second.sprite;
        }
    const SvgSource& src = Source(path);
    Sprite sprite;
    if (src.ok) {
        sprite.naturalSize = src.size;
        sprite.pixelSize = {static_cast<float>(w), static_cast<float>(h)};
        sprite.source = {0, 0, static_cast<float>(w), static_cast<float>(h)};
        if (!renderer->drawsPixels()) {
            sprite.texture = renderer->CreateTexture({});
        } else {
            std::string error;
            auto make = [&](const uint32_t* argb, int stride) {
                sprite.texture = renderer->CreateTexturePremultiplied(argb, w, h, stride);
            };
            if (!SvgRasterizer::Rasterize(src.text, w, h, make, error))
                Log::Error(Assets::Resolve(path).string() + ": " + error);
        }
    }
    sizes_[std::string(path)].push_back({w, h});
    const auto made = svgs_.emplace(SvgKey{std::string(path), w, h}, Cached{sprite, frame_}).first;
    if (key) *key = made->first.path;
    return made->second.sprite;
}

Vec2 Textures::MeasureText(std::string_view utf8, const TextStyle& style) {
    TTF_Font* font = FontLibrary::FontFor(utf8, style.pixelSize, style.bold, 0);
    int w = 0, h = 0;
    if (font) {
        textScratch_.assign(utf8);
        TTF_SizeUTF8(font, textScratch_.c_str(), &w, &h);
    }
    return {static_cast<float>(w + 2 * style.outline), static_cast<float>(h + 2 * style.outline)};
}

bool Textures::RenderText(std::string_view utf8, const TextStyle& style, Image32& image) {
    TTF_Font* fill = FontLibrary::FontFor(utf8, style.pixelSize, style.bold, 0);
    if (!fill) return false;
    textScratch_.assign(utf8);  // SDL_ttf wants it ended by a nul
    const char* s = textScratch_.c_str();
    SDL_Surface* body = TTF_RenderUTF8_Blended(fill, s, SDL_Color{255, 255, 255, 255});
    SDL_Surface* result = body;
    if (body && style.outline > 0) {
        if (TTF_Font* edge = FontLibrary::FontFor(utf8, style.pixelSize, style.bold, style.outline)) {
            const SDL_Color oc{static_cast<Uint8>(style.outlineColor.r * 255),
                               static_cast<Uint8>(style.outlineColor.g * 255),
                               static_cast<Uint8>(style.outlineColor.b * 255), 255};
            if (SDL_Surface* back = TTF_RenderUTF8_Blended(edge, s, oc)) {
                SDL_SetSurfaceBlendMode(body, SDL_BLENDMODE_BLEND);
                SDL_Rect at{style.outline, style.outline, body->w, body->h};
                SDL_BlitSurface(body, nullptr, back, &at);
                SDL_FreeSurface(body);
                result = back;
            }
        }
    }
    const bool ok = result && SurfaceToImage(result, image);
    if (result) SDL_FreeSurface(result);
    return ok;
}

const Sprite& Textures::LiveText(const void* owner, std::string_view utf8, const TextStyle& style) {
    Renderer* renderer = Graphics::renderer();
    if (!renderer || utf8.empty()) return kNone;
    if (!renderer->drawsPixels()) return Text(utf8, style);
    LiveLabel& label = live_[owner];
    label.used = frame_;
    TextKey(utf8, style, textKey_);
    if (label.key == textKey_ && label.sprites[label.shown].valid()) return label.sprites[label.shown];
    label.key = textKey_;
    label.shown = 1 - label.shown;
    Sprite& sprite = label.sprites[label.shown];
    if (!RenderText(utf8, style, scratch_)) {
        if (sprite.valid()) renderer->DestroyTexture(sprite.texture);
        sprite = {};
        return sprite;
    }
    sprite.texture = renderer->ReplaceTexture(sprite.texture, scratch_);
    sprite.pixelSize =
        sprite.naturalSize = {static_cast<float>(scratch_.width), static_cast<float>(scratch_.height)};
    sprite.source = {0, 0, sprite.pixelSize.x, sprite.pixelSize.y};
    return sprite;
}

void Textures::DestroyLive(LiveLabel& label) {
    Renderer* renderer = Graphics::renderer();
    for (Sprite& sprite : label.sprites) {
        if (renderer && sprite.valid()) renderer->DestroyTexture(sprite.texture);
        sprite = {};
    }
}

void Textures::ReleaseLiveText(const void* owner) {
    const auto it = live_.find(owner);
    if (it == live_.end()) return;
    DestroyLive(it->second);
    live_.erase(it);
}

const Sprite& Textures::Text(std::string_view utf8, const TextStyle& style) {
    Renderer* renderer = Graphics::renderer();
    if (!renderer || utf8.empty()) return kNone;
    std::string& key = textKey_;
    TextKey(utf8, style, key);
    if (auto it = texts_.find(key); it != texts_.end()) {
        textLru_.splice(textLru_.begin(), textLru_, it->second);
        it->second->used = frame_;
        return it->second->sprite;
    }
    Sprite sprite;
    if (!renderer->drawsPixels()) {
        sprite.texture = renderer->CreateTexture({});
        sprite.pixelSize = sprite.naturalSize = {static_cast<float>(utf8.size() * style.pixelSize / 2),
                                                 static_cast<float>(style.pixelSize)};
    } else if (RenderText(utf8, style, scratch_)) {
        sprite.texture = renderer->CreateTexture(scratch_);
        sprite.pixelSize =
            sprite.naturalSize = {static_cast<float>(scratch_.width), static_cast<float>(scratch_.height)};
        sprite.source = {0, 0, sprite.pixelSize.x, sprite.pixelSize.y};
    }
    textLru_.push_front({key, sprite, frame_});
    texts_[key] = textLru_.begin();
    if (textLru_.size() > kTextCacheLimit) {
        CachedText& old = textLru_.back();
        renderer->DestroyTexture(old.sprite.texture);
        ++generation_;
        texts_.erase(old.key);
        textLru_.pop_back();
    }
    return textLru_.front().sprite;
}

const Sprite& Textures::White() {
    Renderer* renderer = Graphics::renderer();
    if (!renderer) return kNone;
    if (!white_.valid()) {
        Image32 image{4, 4, std::vector<uint8_t>(64, 255)};
        white_.texture = renderer->CreateTexture(image);
        // Sampling the centre of the texture keeps edges crisp under linear filtering.
        white_.source = {1, 1, 2, 2};
        white_.pixelSize = white_.naturalSize = {4, 4};
    }
    return white_;
}

void Textures::HoldRasterising(bool hold) {
    if (held_ && !hold) ++generation_;  // holders of a near size ask again for the exact one
    held_ = hold;
}

void Textures::Clear() {
    if (Renderer* r = Graphics::renderer()) {
        for (auto& [k, cached] : svgs_) r->DestroyTexture(cached.sprite.texture);
        for (CachedText& text : textLru_) r->DestroyTexture(text.sprite.texture);
    }
    for (auto& [owner, label] : live_) DestroyLive(label);
    live_.clear();
    if (Renderer* r = Graphics::renderer(); r && white_.valid()) r->DestroyTexture(white_.texture);
    white_ = {};
    ++generation_;
    svgs_.clear();
    sizes_.clear();
    ++era_;
    texts_.clear();
    textLru_.clear();
}

void Textures::DropUnused() {
    Renderer* renderer = Graphics::renderer();
    bool dropped = false;
    // Kept: what the last frame drew, and what was asked for since (the new scene's start).
    auto unused = [](uint64_t used) { return used + 1 < frame_; };
    for (auto it = svgs_.begin(); it != svgs_.end();) {
        if (!unused(it->second.used)) {
            ++it;
            continue;
        }
        if (renderer) renderer->DestroyTexture(it->second.sprite.texture);
        if (auto sizes = sizes_.find(it->first.path); sizes != sizes_.end()) {
            const int w = it->first.width, h = it->first.height;
            std::erase_if(sizes->second, [w, h](const Size& s) { return s.width == w && s.height == h; });
            if (sizes->second.empty()) sizes_.erase(sizes);
        }
        it = svgs_.erase(it);
        dropped = true;
    }
    for (auto it = textLru_.begin(); it != textLru_.end();) {
        if (!unused(it->used)) {
            ++it;
            continue;
        }
        if (renderer) renderer->DestroyTexture(it->sprite.texture);
        texts_.erase(it->key);
        it = textLru_.erase(it);
        dropped = true;
    }
    for (auto it = live_.begin(); it != live_.end();) {
        if (!unused(it->second.used)) {
            ++it;
            continue;
        }
        DestroyLive(it->second);
        it = live_.erase(it);
        dropped = true;
    }
    if (!dropped) return;
    ++generation_;
    ++era_;
#if defined(__GLIBC__)
    // Textures (and, at a scene load, the old scene's objects) were freed all over the heap; without
    // this the allocator keeps their pages, and the process grows scene after scene.
    malloc_trim(0);
#endif
}

size_t Textures::Count() {
    size_t live = 0;
    for (const auto& [owner, label] : live_)
        live += static_cast<size_t>(std::count_if(std::begin(label.sprites), std::end(label.sprites),
                                                  [](const Sprite& s) { return s.valid(); }));
    return svgs_.size() + textLru_.size() + live;
}

}  // namespace engine
