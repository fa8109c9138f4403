#include "services/FirebaseRemote.h"

int FirebaseRemote::GetInt(const std::string&, int fallback) { return fallback; }
