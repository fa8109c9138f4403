#include "profile/TimeSchedule.h"

void TimeSchedule::Init() { initialised_ = true; }
