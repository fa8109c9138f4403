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
#include "engine/platform/AtomicFile.h"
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

uint64_t HashBytes(std::string_view bytes) {
    uint64_t h = 1469598103934665603ull;
    for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

// A Fletcher sum of the words (their sum, and each weighted by its distance from the end): any
// changed word or two words swapped change it, and it adds up a splash's two megabytes in vector
// lanes in a fraction of a millisecond.
uint64_t HashWords(const uint32_t* words, size_t count) {
    uint64_t sum = 0, weighted = 0;
    for (size_t i = 0; i < count; ++i) {
        sum += words[i];
        weighted += static_cast<uint64_t>(words[i]) * static_cast<uint64_t>(count - i);
    }
    return sum ^ (weighted * 0x9E3779B97F4A7C15ull) ^ count;
}

// The kept frame's file: "MLRAST1" and a count, then each picture: its path (length first, padded
// to four bytes), the hash of its SVG bytes, its own size, its pixel size, the hash of its pixels
// and the pixels. Written and read on one machine, in its byte order.
constexpr char kKeptMagic[8] = {'M', 'L', 'R', 'A', 'S', 'T', '1', '\n'};
constexpr uint32_t kMaxKept = 64, kMaxKeptPath = 1024;

class KeptReader {
public:
    explicit KeptReader(std::string_view bytes) : bytes_(bytes) {}
    template <class T>
    bool Read(T& value) {
        if (bytes_.size() - at_ < sizeof(T)) return false;
        std::memcpy(&value, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    bool Read(std::string& text, size_t size) {
        const size_t padded = (size + 3) / 4 * 4;
        if (bytes_.size() - at_ < padded) return false;
        text.assign(bytes_.data() + at_, size);
        at_ += padded;
        return true;
    }
    // Words read in place, where the bytes stand on a four-byte boundary.
    bool Read(const uint32_t*& words, size_t count) {
        const char* at = bytes_.data() + at_;
        if ((bytes_.size() - at_) / 4 < count || reinterpret_cast<uintptr_t>(at) % alignof(uint32_t))
            return false;
        words = reinterpret_cast<const uint32_t*>(at);
        at_ += count * 4;
        return true;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    std::string_view bytes_;
    size_t at_ = 0;
};

template <class T>
void Append(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}
}  // namespace

void Textures::KeepFirstFrame(std::filesystem::path file) {
    keptFile_ = std::move(file);
    keptFrame_ = frame_;
    kept_.clear();
    keptBytes_.clear();
    keptStale_ = false;
    if (!keptFile_.empty()) ReadKept();
}

void Textures::ReadKept() {
    AtomicFile::ReadResult file = AtomicFile::Read(keptFile_);
    if (!file) {
        if (!file.missing) Log::Warning(file.error);
        keptStale_ = true;
        return;
    }
    keptBytes_ = std::move(file.bytes);
    KeptReader in(keptBytes_);
    char magic[8] = {};
    uint32_t count = 0;
    bool ok = in.Read(magic) && std::memcmp(magic, kKeptMagic, sizeof magic) == 0 && in.Read(count) &&
              count <= kMaxKept;
    for (uint32_t i = 0; ok && i < count; ++i) {
        KeptRaster& r = kept_.emplace_back();
        uint32_t length = 0;
        uint64_t pixelHash = 0;
        ok = in.Read(length) && length <= kMaxKeptPath && in.Read(r.path, length) && in.Read(r.svgHash) &&
             in.Read(r.size.x) && in.Read(r.size.y) && in.Read(r.width) && in.Read(r.height) &&
             in.Read(pixelHash) && r.width >= 1 && r.height >= 1 && r.width <= SvgRasterizer::kMaxSide &&
             r.height <= SvgRasterizer::kMaxSide && r.size.x > 0 && r.size.y > 0 &&
             r.size.x <= SvgRasterizer::kMaxSide && r.size.y <= SvgRasterizer::kMaxSide &&
             in.Read(r.pixels, static_cast<size_t>(r.width) * static_cast<size_t>(r.height)) &&
             HashWords(r.pixels, static_cast<size_t>(r.width) * static_cast<size_t>(r.height)) == pixelHash;
    }
    if (ok && in.AtEnd()) return;
    Log::Warning(keptFile_.string() + ": damaged, its pictures are rasterised again");
    kept_.clear();
    keptBytes_.clear();
    keptStale_ = true;
}

Textures::KeptRaster* Textures::FindKept(std::string_view path, uint64_t svgHash, int width, int height) {
    for (KeptRaster& r : kept_)
        if (r.path == path && r.svgHash == svgHash &&
            (width == 0 || (r.width == width && r.height == height)))
            return &r;
    return nullptr;
}

void Textures::FinishKeptFrame() {
    const size_t before = kept_.size();
    std::erase_if(kept_, [](const KeptRaster& r) { return !r.used; });
    if (keptStale_ || kept_.size() != before) {
        std::string out(kKeptMagic, sizeof kKeptMagic);
        Append(out, static_cast<uint32_t>(kept_.size()));
        for (const KeptRaster& r : kept_) {
            Append(out, static_cast<uint32_t>(r.path.size()));
            out += r.path;
            out.append((4 - r.path.size() % 4) % 4, '\0');
            Append(out, r.svgHash);
            Append(out, r.size.x);
            Append(out, r.size.y);
            Append(out, r.width);
            Append(out, r.height);
            const size_t words = static_cast<size_t>(r.width) * static_cast<size_t>(r.height);
            Append(out, HashWords(r.pixels, words));
            out.append(reinterpret_cast<const char*>(r.pixels), words * 4);
        }
        // A cache: losing it to a power cut costs a rasterising, so no sync.
        if (const auto written = AtomicFile::Write(keptFile_, out, {.sync = false}); !written)
            Log::Warning(written.error);
    }
    kept_.clear();
    kept_.shrink_to_fit();
    keptBytes_.clear();
    keptBytes_.shrink_to_fit();
    keptStale_ = false;
}

void Textures::EndFrame() {
    if (InKeptFrame()) FinishKeptFrame();
    ++frame_;
}

const Textures::SvgSource& Textures::Source(std::string_view path) {
    auto it = sources_.find(path);
    if (it != sources_.end()) return it->second;
    SvgSource src;
    try {
        src.text = Assets::ReadText(path);
        src.hash = HashBytes(src.text);
        if (KeptRaster* kept = InKeptFrame() ? FindKept(path, src.hash, 0, 0) : nullptr) {
            kept->used = true;
            src.size = kept->size;
            src.ok = true;
        } else {
            std::string error;
            src.ok = SvgRasterizer::IntrinsicSize(src.text, src.size, error);
            if (!src.ok) Log::Error(Assets::Resolve(path).string() + ": " + error);
        }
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
        } else if (KeptRaster* kept = InKeptFrame() ? FindKept(path, src.hash, w, h) : nullptr) {
            kept->used = true;
            sprite.texture = renderer->CreateTexturePremultiplied(kept->pixels, w, h, w);
        } else {
            std::string error;
            auto make = [&](const uint32_t* argb, int stride) {
                sprite.texture = renderer->CreateTexturePremultiplied(argb, w, h, stride);
                if (!InKeptFrame()) return;
                KeptRaster& r = kept_.emplace_back();
                r.path = std::string(path);
                r.svgHash = src.hash;
                r.size = src.size;
                r.width = w;
                r.height = h;
                r.own.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
                for (int y = 0; y < h; ++y)
                    std::memcpy(r.own.data() + static_cast<size_t>(y) * w,
                                argb + static_cast<std::ptrdiff_t>(y) * stride, static_cast<size_t>(w) * 4);
                r.pixels = r.own.data();
                r.used = true;
                keptStale_ = true;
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
    sources_.clear();  // read again: a test may have changed a picture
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
