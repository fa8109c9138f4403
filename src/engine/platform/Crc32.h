#pragma once
// CRC-32 (the polynomial of zip, PNG and Ethernet): catches every burst of up to 32 flipped bits and
// all but one in four billion other kinds of damage. Stored files carry one so that a flipped byte
// is found on load instead of being played and saved back. Not a defence against a deliberate edit.
//
//     const uint32_t sum = Crc32::Of(bytes);   // Crc32::Of("123456789") == 0xCBF43926
#include <cstdint>
#include <span>
#include <string_view>

namespace engine {

class Crc32 {
public:
    static std::uint32_t Of(std::span<const std::uint8_t> bytes);
    static std::uint32_t Of(std::string_view bytes) {
        return Of({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    }
};

}  // namespace engine
