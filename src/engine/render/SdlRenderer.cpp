#include "engine/render/SdlRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/platform/SharedLibrary.h"

namespace engine {
namespace {
Uint8 Channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

// Keeps a remembered window on a display that exists now (a monitor may have been unplugged) and
// no larger than its usable area; otherwise the window opens centred on the first display.
SDL_Rect OnADisplay(const WindowPlacement& placement) {
    SDL_Rect wanted{placement.x, placement.y, placement.width, placement.height};
    const SDL_Point middle{wanted.x + wanted.w / 2, wanted.y + wanted.h / 2};
    const int displays = SDL_GetNumVideoDisplays();
    for (int i = 0; i < displays; ++i) {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(i, &usable) != 0 && SDL_GetDisplayBounds(i, &usable) != 0) continue;
        if (!SDL_PointInRect(&middle, &usable)) continue;
        wanted.w = std::min(wanted.w, usable.w);
        wanted.h = std::min(wanted.h, usable.h);
        wanted.x = std::clamp(wanted.x, usable.x, usable.x + usable.w - wanted.w);
        wanted.y = std::clamp(wanted.y, usable.y, usable.y + usable.h - wanted.h);
        return wanted;
    }
    // Centred on the first display, in real coordinates (a window opened in full screen keeps them
    // as the place it returns to).
    SDL_Rect first{0, 0, wanted.w, wanted.h};
    if (displays > 0 && SDL_GetDisplayUsableBounds(0, &first) == 0) {
        wanted.w = std::min(wanted.w, first.w);
        wanted.h = std::min(wanted.h, first.h);
    }
    wanted.x = first.x + (first.w - wanted.w) / 2;
    wanted.y = first.y + (first.h - wanted.h) / 2;
    return wanted;
}

bool InitVideo(std::string& error) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start video: ") + SDL_GetError();
        return false;
    }
    return true;
}
}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::Open(const std::string& title, int width, int height,
                                               std::string& error,
                                               const std::optional<WindowPlacement>& placement) {
    if (!InitVideo(error)) return nullptr;
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    {
        // Without a display SDL falls back to drivers that draw nowhere; a player would see nothing.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
            error = std::string("no display to open a window on (video driver: ") +
                    (driver ? driver : "none") + ")";
            return nullptr;
        }
        SDL_Rect at{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED), width,
                    height};
        if (placement) at = OnADisplay(*placement);
        // HiDPI: the window is sized in points and drawn at its full pixel size (width(), height()).
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (placement && placement->fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        r->window_ = SDL_CreateWindow(title.c_str(), at.x, at.y, at.w, at.h, flags);
        if (!r->window_) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return nullptr;
        }
        r->renderer_ =
            SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
        // What leaving full screen returns to, and what a window closed in full screen keeps.
        r->windowed_ = {at.x, at.y, at.w, at.h, false};
        if (!(flags & SDL_WINDOW_FULLSCREEN))
            SDL_GetWindowPosition(r->window_, &r->windowed_.x, &r->windowed_.y);
    }
    if (!r->renderer_) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::OpenSoftware(int width, int height, std::string& error) {
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->frame_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (r->frame_) r->renderer_ = SDL_CreateSoftwareRenderer(r->frame_);
    if (!r->renderer_) {
        error = std::string("cannot create a software renderer: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    return r;
}

SdlRenderer::~SdlRenderer() {
    for (auto& [id, entry] : textures_) SDL_DestroyTexture(entry.texture);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (frame_) SDL_FreeSurface(frame_);
    if (window_) SDL_DestroyWindow(window_);
}

void SdlRenderer::SetIcon(const Image32& icon) {
    if (!window_ || icon.width <= 0 || icon.height <= 0) return;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.rgba.data()), icon.width, icon.height,
                                           32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window_, surface);  // SDL keeps its own copy
    SDL_FreeSurface(surface);
}

bool SdlRenderer::ToggleFullscreen() {
    if (!window_) return false;
    NoteWindowChange();
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlRenderer::NoteWindowChange() {
    if (!window_) return;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    // Full screen and minimised sizes are not the window the player arranged.
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)) return;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
}

WindowPlacement SdlRenderer::Placement() const {
    WindowPlacement now = windowed_;
    now.fullscreen = window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    return now;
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
    // Textures share the frame's own pixel layout so that drawing never converts formats.
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                       image.width, image.height);
    if (!t) return 0;
    std::vector<uint32_t> argb(static_cast<size_t>(image.width) * image.height);
    for (size_t i = 0; i < argb.size(); ++i) {
        const uint8_t* p = image.rgba.data() + i * 4;
        argb[i] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
    SDL_UpdateTexture(t, nullptr, argb.data(), image.width * 4);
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
    const Uint8 r = Channel(tint.r), g = Channel(tint.g), b = Channel(tint.b), a = Channel(tint.a);
    // Upright rectangles (most sprites and all of the interface) take the blit path, which the
    // software renderer does far faster than general triangles.
    const bool upright = corners[0].y == corners[1].y && corners[2].y == corners[3].y &&
                         corners[0].x == corners[3].x && corners[1].x == corners[2].x;
    if (upright) {
        const bool flipX = corners[1].x < corners[0].x, flipY = corners[3].y < corners[0].y;
        SDL_FRect dst{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[3].y),
                      std::fabs(corners[1].x - corners[0].x), std::fabs(corners[3].y - corners[0].y)};
        // Within a pixel of the source size, copy one to one (and on whole pixels) rather than scale.
        if (std::fabs(dst.w - source.w) < 1.5f && std::fabs(dst.h - source.h) < 1.5f) {
            dst = {std::round(dst.x + (dst.w - source.w) / 2), std::round(dst.y + (dst.h - source.h) / 2),
                   source.w, source.h};
        }
        const SDL_Rect src{static_cast<int>(source.x), static_cast<int>(source.y),
                           std::max(1, static_cast<int>(source.w + 0.5f)),
                           std::max(1, static_cast<int>(source.h + 0.5f))};
        SDL_SetTextureColorMod(e.texture, r, g, b);
        SDL_SetTextureAlphaMod(e.texture, a);
        const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        if (flip)
            SDL_RenderCopyExF(renderer_, e.texture, &src, &dst, 0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        else
            SDL_RenderCopyF(renderer_, e.texture, &src, &dst);
        ++drawCalls;
        return;
    }
    SDL_SetTextureColorMod(e.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(e.texture, 255);
    const float u0 = source.x / e.width, v0 = source.y / e.height;
    const float u1 = (source.x + source.w) / e.width, v1 = (source.y + source.h) / e.height;
    const SDL_Color col{r, g, b, a};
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
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), out.width * 4) ==
           0;
}

namespace {
// SDL_image and its codecs load with the first PNG read or written (see SharedLibrary).
struct ImageLibrary {
    bool loaded = false;
    std::string error;
    decltype(&IMG_SavePNG) SavePNG = nullptr;
    decltype(&IMG_Load) Load = nullptr;
};

const ImageLibrary& Images() {
    static const ImageLibrary images = [] {
        static SharedLibrary library("libSDL2_image-2.0.so.0");
        ImageLibrary i;
        i.loaded = library.Find("IMG_SavePNG", i.SavePNG) && library.Find("IMG_Load", i.Load);
        i.error = library.error();
        return i;
    }();
    return images;
}
}  // namespace

bool WritePng(const std::filesystem::path& path, const Image32& image, std::string& error) {
    if (!Images().loaded) {
        error = path.string() + ": cannot be written: " + Images().error;
        return false;
    }
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width, image.height,
                                           32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = path.string() + ": " + SDL_GetError();
        return false;
    }
    const int rc = Images().SavePNG(s, path.string().c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        error = path.string() + ": cannot be written: " + IMG_GetError();
        return false;
    }
    return true;
}

bool ReadPng(const std::filesystem::path& path, Image32& out, std::string& error) {
    if (!Images().loaded) {
        error = path.string() + ": " + Images().error;
        return false;
    }
    SDL_Surface* loaded = Images().Load(path.string().c_str());
    if (!loaded) {
        error = path.string() + ": " + IMG_GetError();
        return false;
    }
    const bool ok = SurfaceToImage(loaded, out);
    SDL_FreeSurface(loaded);
    if (!ok) error = path.string() + ": " + SDL_GetError();
    return ok;
}

bool SurfaceToImage(SDL_Surface* surface, Image32& out) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.rgba.data() + static_cast<size_t>(y) * out.width * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    out.width * 4);
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace engine
