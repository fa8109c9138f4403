// The least an SDL2 program does to start and stop: the yardstick of the game's launch time
// (BM_LaunchVsMinimalSdl).
#include <SDL.h>

int main(int, char**) {
    if (SDL_Init(SDL_INIT_EVENTS) != 0) return 1;
    SDL_Quit();
    return 0;
}
