// libFuzzer target for the step from a stored profile file to the profile the game plays: the
// bytes are opened (checksum trailer), decoded and repaired exactly as a load does. Any bytes either
// fail with FormatError (the load then moves the file aside) or give a profile that is repaired for
// good: written and read back it is the same profile, so a repaired save never changes again on the
// next start. Never a crash, a hang or undefined behaviour under the sanitizers.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/nrbf/FormatError.h"
#include "profile/DataPersistent.h"
#include "profile/UserData.h"
#include "profile/UserDataFormat.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetQuiet(true);             // each repair is a warning
    engine::Assets::SetRoot(ML_ASSETS_DIR);  // repairs add records for the configured unit tiers
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UserData profile;
    try {
        profile = DataPersistent::Decode<UserData>(std::span(data, size));
    } catch (const engine::nrbf::FormatError&) {
        return 0;
    }
    const std::vector<uint8_t> saved = UserDataFormat::Encode(profile);
    const UserData again = DataPersistent::Decode<UserData>(saved);
    if (!(again == profile)) {
        std::fprintf(stderr, "a repaired profile changes when saved and loaded again\n");
        std::abort();
    }
    return 0;
}
