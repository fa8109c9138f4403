#include <gtest/gtest.h>

#include <cstring>

#include "engine/platform/SharedLibrary.h"

using engine::SharedLibrary;

// A library opened late says what went wrong, so the web client and the sound player can log it
// and carry on without it; one that opens gives its functions.
TEST(SharedLibrary, OpensLateAndSaysWhatIsMissing) {
    SharedLibrary missing("libml-no-such-library.so.0");
    decltype(&std::strlen) length = nullptr;
    EXPECT_FALSE(missing.Find("strlen", length));
    EXPECT_EQ(length, nullptr);
    EXPECT_NE(missing.error().find("libml-no-such-library.so.0 cannot be loaded"), std::string::npos)
        << missing.error();

    SharedLibrary libc("libc.so.6");
    ASSERT_TRUE(libc.Find("strlen", length)) << libc.error();
    EXPECT_EQ(length("four"), 4u);
    decltype(&std::strlen) nothing = nullptr;
    EXPECT_FALSE(libc.Find("ml_no_such_function", nothing));
    EXPECT_EQ(libc.error(), "libc.so.6 has no ml_no_such_function");
}
