// The platform tests' scratch folders serve the ad manager's profile cases.
#include "../engine/PlatformTestSupport.cpp"
