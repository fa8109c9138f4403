#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/app/Session.h"
#include "engine/core/SessionReset.h"

namespace {
// A class of the kind a later change adds: its statics register themselves where they are declared.
struct Later {
    static inline bool flag = true;
    static inline int count = 3;
    static inline std::string url = "https://example.org/";
    static inline std::function<int()> hook;
    static inline const engine::SessionReset resets_{flag, count, url, hook};
};
}  // namespace

TEST(SessionReset, ANewlyRegisteredStaticGoesBackToItsFirstValueAtEveryReset) {
    for (int round = 0; round < 2; ++round) {  // the first value is kept, not the last one reset to
        Later::flag = false;
        Later::count = 40 + round;
        Later::url = "http://elsewhere/";
        Later::hook = [] { return 1; };
        engine::Session::Reset();
        EXPECT_TRUE(Later::flag) << round;
        EXPECT_EQ(Later::count, 3) << round;
        EXPECT_EQ(Later::url, "https://example.org/") << round;
        EXPECT_FALSE(Later::hook) << round;
    }
}
