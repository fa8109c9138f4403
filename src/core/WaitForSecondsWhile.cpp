#include "core/WaitForSecondsWhile.h"

#include "engine/core/Time.h"

WaitForSecondsWhile::WaitForSecondsWhile(std::function<bool()> p, float d)
    : predicate(std::move(p)), delay(d), lastTrue(engine::Time::time()) {}

bool WaitForSecondsWhile::KeepWaiting() {
    if (!predicate || !predicate()) return false;
    return engine::Time::time() <= lastTrue.value_or(0.f) + delay;
}
