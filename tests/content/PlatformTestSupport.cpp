// The platform tests' scratch folders serve the content check's own content folders.
#include "../engine/PlatformTestSupport.cpp"
