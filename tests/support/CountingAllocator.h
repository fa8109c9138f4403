#pragma once
// The tests' and benchmarks' name for the engine's counting allocator (see there): include it from
// exactly one file of a program.
#include "engine/core/CountingAllocator.h"
