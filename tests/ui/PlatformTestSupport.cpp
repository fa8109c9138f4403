// The platform tests' scratch folders and log capture serve the interface's profile cases.
#include "../engine/PlatformTestSupport.cpp"
