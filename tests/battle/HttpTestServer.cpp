// The engine's loopback HTTP server answers the battle start's connection check.
#include "../engine/HttpTestServer.cpp"
