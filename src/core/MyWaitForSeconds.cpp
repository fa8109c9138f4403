#include "core/MyWaitForSeconds.h"

#include "engine/core/Time.h"

MyWaitForSeconds::MyWaitForSeconds(float s) : seconds(s), startTime(engine::Time::time()) {}

bool MyWaitForSeconds::KeepWaiting() { return engine::Time::time() - startTime < seconds; }

void MyWaitForSeconds::Reset() { startTime = engine::Time::time(); }
