#pragma once
// The SDL2 drawing back end of the window: an accelerated renderer with vsync (SDL's software
// renderer where no accelerated one exists). Headless runs draw with SoftwareRenderer instead; SDL's
// software renderer can also draw into memory with no window, to measure the two side by side.
#include <optional>
#include <unordered_map>

#include "engine/platform/WindowPlacement.h"
#include "engine/render/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class SdlRenderer : public Renderer {
public:
    ~SdlRenderer() override;
    // A window of width x height points, centred; or where `placement` puts it, moved onto a
    // display and shrunk to it when the displays have changed since.
    static std::unique_ptr<SdlRenderer> Open(const std::string& title, int width, int height,
                                             std::string& error,
                                             const std::optional<WindowPlacement>& placement = {});
    // SDL's software renderer drawing into a frame in memory: no window, no video driver.
    static std::unique_ptr<SdlRenderer> OpenSoftware(int width, int height, std::string& error);

    Kind kind() const override { return Kind::Window; }
    int width() const override;
    int height() const override;
    TextureId CreateTexture(const Image32& image) override;
    void DestroyTexture(TextureId texture) override;
    void Clear(Color color) override;
    void DrawQuad(TextureId texture, const Rect& source, const Vec2 corners[4], Color tint) override;
    void FillRect(const Rect& screen, Color color) override;
    void SetClip(const Rect& screen) override;
    void Present() override;
    bool ReadPixels(Image32& out) override;

    SDL_Window* window() const { return window_; }
    // What the debug console draws through, over the frame in progress.
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    // The window's picture in the title bar and task switcher.
    void SetIcon(const Image32& icon);
    // Full screen on the desktop's resolution (no mode change), or back to the window as it was;
    // answers whether the window is now full screen.
    bool ToggleFullscreen();
    // The window's size and position as it is now; full screen keeps the windowed ones it returns
    // to. Call after every window event (NoteWindowChange) so that those are known.
    WindowPlacement Placement() const;
    void NoteWindowChange();

private:
    SdlRenderer() = default;
    SDL_Window* window_ = nullptr;
    SDL_Surface* frame_ = nullptr;  // what OpenSoftware draws into
    SDL_Renderer* renderer_ = nullptr;
    struct TextureEntry {
        SDL_Texture* texture;
        int width, height;
    };
    std::unordered_map<TextureId, TextureEntry> textures_;
    TextureId nextId_ = 1;
    WindowPlacement windowed_;  // the last size and position outside full screen
};

// Copies any SDL surface into straight RGBA pixels; false when SDL cannot convert it.
bool SurfaceToImage(SDL_Surface* surface, Image32& out);

}  // namespace engine
