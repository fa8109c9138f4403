#include "engine/render/Screen.h"

#include <SDL2/SDL.h>

#include "engine/render/Graphics.h"

namespace engine {

int Screen::width() {
    Renderer* r = Graphics::renderer();
    return r ? r->width() : fallbackWidth_;
}

void Screen::SetNeverSleep() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_DisableScreenSaver();
}

int Screen::height() {
    Renderer* r = Graphics::renderer();
    return r ? r->height() : fallbackHeight_;
}

}  // namespace engine
