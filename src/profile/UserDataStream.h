#pragma once
// The profile's stream written and read directly, without building the generic record tree: every
// counter write saves the whole profile, and the tree costs far more than the bytes.
//
// It walks the records as UserDataLayout names them. Encode writes exactly the bytes the engine's generic
// writer produces for the profile's records (the runtime's own layout: records in the order first referenced,
// one BinaryLibrary, full class metadata once and ClassWithId after, value types inline, capacity padding of
// lists). TryDecode reads a stream of that exact layout and answers nothing for anything else (a stream from
// another writer, an older build, a damaged file), which the generic reader then handles. A stream is taken
// only when encoding what was read gives back the very same bytes, so this path can never accept what the
// generic reader would read differently.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "profile/UserData.h"

class UserDataStream {
public:
    static std::vector<std::uint8_t> Encode(const UserData& data);
    static std::optional<UserData> TryDecode(std::span<const std::uint8_t> bytes);
};
