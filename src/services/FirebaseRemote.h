#pragma once
// Remote tuning values with their built-in defaults. Until the remote service is connected every
// read answers the default, which is how the game must behave offline anyway.
#include <string>

struct KeyRemote {
    static inline const std::string WaitAoa = "wait_aoa";
};

struct ValueRemote {
    static constexpr int WaitAoa = 6;
};

class FirebaseRemote {
public:
    static int GetInt(const std::string& key, int fallback);
};
