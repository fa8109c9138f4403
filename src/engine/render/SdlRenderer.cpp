#include "engine/render/SdlRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {
Uint8 Channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

bool InitVideo(bool headless, std::string& error) {
    if (headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start video: ") + SDL_GetError();
        return false;
    }
    return true;
}
}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::Open(bool headless, const std::string& title, int width, int height,
                                               std::string& error) {
    if (!InitVideo(headless, error)) return nullptr;
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->headless_ = headless;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (headless) {
        r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (r->surface_) r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
    } else {
        r->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!r->window_) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return nullptr;
        }
        r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r->renderer_) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    return r;
}

SdlRenderer::~SdlRenderer() {
    for (auto& [id, entry] : textures_) SDL_DestroyTexture(entry.texture);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
}

int SdlRenderer::width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderer::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

TextureId SdlRenderer::CreateTexture(const Image32& image) {
    if (image.width <= 0 || image.height <= 0) return 0;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width,
                                       image.height);
    if (!t) return 0;
    SDL_UpdateTexture(t, nullptr, image.rgba.data(), image.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    const TextureId id = nextId_++;
    textures_[id] = {t, image.width, image.height};
    return id;
}

void SdlRenderer::DestroyTexture(TextureId texture) {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    SDL_DestroyTexture(it->second.texture);
    textures_.erase(it);
}

void SdlRenderer::Clear(Color c) {
    drawCalls = 0;
    SDL_SetRenderDrawColor(renderer_, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
    SDL_RenderClear(renderer_);
}

void SdlRenderer::DrawQuad(TextureId texture, const Rect& source, const Vec2 corners[4], Color tint) {
    auto it = textures_.find(texture);
    if (it == textures_.end() || tint.a <= 0) return;
    const TextureEntry& e = it->second;
    const float u0 = source.x / e.width, v0 = source.y / e.height;
    const float u1 = (source.x + source.w) / e.width, v1 = (source.y + source.h) / e.height;
    const SDL_Color col{Channel(tint.r), Channel(tint.g), Channel(tint.b), Channel(tint.a)};
    const SDL_Vertex v[4] = {
        {{corners[0].x, corners[0].y}, col, {u0, v0}},
        {{corners[1].x, corners[1].y}, col, {u1, v0}},
        {{corners[2].x, corners[2].y}, col, {u1, v1}},
        {{corners[3].x, corners[3].y}, col, {u0, v1}},
    };
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, e.texture, v, 4, indices, 6);
    ++drawCalls;
}

void SdlRenderer::FillRect(const Rect& s, Color c) {
    if (c.a <= 0) return;
    SDL_SetRenderDrawColor(renderer_, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
    const SDL_FRect r{s.x, s.y, s.w, s.h};
    SDL_RenderFillRectF(renderer_, &r);
    ++drawCalls;
}

void SdlRenderer::SetClip(const Rect& s) {
    if (s.w <= 0 || s.h <= 0) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect r{static_cast<int>(s.x), static_cast<int>(s.y), static_cast<int>(s.w + 0.5f),
                     static_cast<int>(s.h + 0.5f)};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::Present() { SDL_RenderPresent(renderer_); }

bool SdlRenderer::ReadPixels(Image32& out) {
    out.width = width();
    out.height = height();
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), out.width * 4) == 0;
}

bool WritePng(const std::filesystem::path& path, const Image32& image, std::string& error) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                        image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = path.string() + ": " + SDL_GetError();
        return false;
    }
    const int rc = IMG_SavePNG(s, path.string().c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        error = path.string() + ": cannot be written: " + IMG_GetError();
        return false;
    }
    return true;
}

bool ReadPng(const std::filesystem::path& path, Image32& out, std::string& error) {
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    if (!loaded) {
        error = path.string() + ": " + IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = path.string() + ": " + SDL_GetError();
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.rgba.data() + static_cast<size_t>(y) * out.width * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch, out.width * 4);
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace engine
