// The platform tests' scratch folders serve the end-to-end runs that ask the battle scene for its layout.
#include "../engine/PlatformTestSupport.cpp"
