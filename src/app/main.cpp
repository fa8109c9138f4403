#include "app/Game.h"

#if ML_DEVELOPER
// A developer build counts its allocations, for the debug console's figures.
#include "engine/core/CountingAllocator.h"
#include "engine/debug/DebugConsole.h"
#endif

int main(int argc, char** argv) {
#if ML_DEVELOPER
    engine::DebugConsole::Main().allocationCounter = [] { return AllocationCount(); };
#endif
    return Game::Main(argc, argv);
}
