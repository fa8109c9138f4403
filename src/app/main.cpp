#include "app/Game.h"

int main(int argc, char** argv) { return Game::Main(argc, argv); }
