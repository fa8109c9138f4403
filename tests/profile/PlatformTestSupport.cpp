// The platform tests' scratch folders, log capture and child-process cases serve the profile's
// file tests as they are.
#include "../engine/PlatformTestSupport.cpp"
