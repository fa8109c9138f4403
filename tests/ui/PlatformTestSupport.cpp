// The platform tests' scratch folders and log capture serve the popups' profile cases.
#include "../engine/PlatformTestSupport.cpp"
