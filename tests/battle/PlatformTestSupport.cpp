// The platform tests' scratch folders and log capture serve the board's preference and profile cases.
#include "../engine/PlatformTestSupport.cpp"
