#include "app/Session.h"

#include "core/GameEvent.h"
#include "core/ILiveContentPoolable.h"
#include "engine/app/Session.h"

void Session::Reset(std::uint64_t seed) {
    // The game's own order at a scene's end: the hub falls silent and live content is swept while
    // its objects still exist; then the scenes go.
    GameEvent::ClearDelegates();
    ILiveContentPoolable::KillEverything();
    engine::Session::Reset(seed);
    ILiveContentPoolable::InitAll();
}
