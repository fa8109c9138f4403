#pragma once
// The check that finds a damaged stored file: every stored file is its MS-NRBF stream followed by
// a 16-byte trailer, "ML-CRC32", the stream's length and its CRC-32 (both little-endian 32-bit).
// .NET's BinaryFormatter stops reading at the stream's end record, so a sealed file stays a file the
// runtime reads; a file without the trailer (written by the runtime, or by a build before it) is
// still read, only without the check. DataPersistent seals every save and opens every load here.
//
// Open finds the stream where its end record is, as the runtime reads it. A file with nothing after
// it is unsealed (the runtime's, or an older build's): read without the check. Whatever follows the
// end record otherwise has to be this stream's trailer, and its checksum is checked whenever it
// carries the magic or this stream's length (a trailer whose magic alone took the damage still
// vouches for the stream): a trailer cut short, one that does not match, or bytes that are no
// trailer at all throw FormatError, so a damaged value is never taken unchecked. Bytes after a
// matching trailer are counted as stale.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class ChecksumTrailer {
public:
    static constexpr std::string_view kMagic = "ML-CRC32";
    static constexpr std::size_t kSize = 16;

    struct Opened {
        std::span<const std::uint8_t> stream;
        bool sealed = false;         // a trailer vouches for every byte of the stream
        std::size_t staleBytes = 0;  // after the stream, not read
    };

    // Appends the trailer of `stream`.
    static void Seal(std::vector<std::uint8_t>& stream);
    // Throws engine::nrbf::FormatError for a file that holds no stream, or a damaged one.
    static Opened Open(std::span<const std::uint8_t> file);
    // Whether `bytes` are one trailer (of any stream); for the save inspector.
    static bool IsTrailer(std::span<const std::uint8_t> bytes);
};
