#pragma once
// Counts the profile files the game writes: each save of the profile ends in one rename of its
// temporary onto "UserDataPath" (the calls still reach the system). Installed for its lifetime.
#include <string_view>

#include "engine/platform/AtomicFile.h"
#include "profile/User.h"

class ProfileWrites : public engine::AtomicFile::SystemCalls {
public:
    ProfileWrites() { engine::AtomicFile::SetSystemCallsForTests(this); }
    ~ProfileWrites() override { engine::AtomicFile::SetSystemCallsForTests(nullptr); }
    ProfileWrites(const ProfileWrites&) = delete;
    ProfileWrites& operator=(const ProfileWrites&) = delete;

    int Rename(const char* from, const char* to) override {
        const std::string_view target(to);
        const std::string_view name = User::UserDataPath;
        if (target.ends_with(name) && target.size() > name.size() &&
            target[target.size() - name.size() - 1] == '/')
            ++count;
        return SystemCalls::Rename(from, to);
    }

    int count = 0;
};
