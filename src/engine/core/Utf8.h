#pragma once
// The few UTF-8 facts the text drawing needs; a byte that cannot start a sequence counts as one
// character of its own, so broken text still draws something and never reads past its end.
#include <cstddef>

namespace engine::utf8 {

// Bytes of the sequence that starts with `lead`.
constexpr std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

}  // namespace engine::utf8
