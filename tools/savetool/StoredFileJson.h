#pragma once
// A whole stored file as JSON and back: every MS-NRBF stream in it (NrbfJson, one after another as
// .NET's reader would take them), the bytes after them that are no stream ("staleBytes", as hex: a
// file rewritten without truncation), and whether it ends with the game's checksum trailer.
//
//     {"streams": [{...}], "trailer": "ML-CRC32"}            a game save
//     {"streams": [{...}], "staleBytes": "0b00..."}          rewritten over a longer file
//
// ToBytes writes the streams, the stale bytes and, when "trailer" is present, a trailer that matches
// what precedes it. For an unedited dump of a file the runtime or the game wrote it gives back the
// file byte for byte (a trailer that did not match is the exception: it is written anew).
#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

class StoredFileJson {
public:
    struct Dump {
        nlohmann::ordered_json json;
        std::vector<std::string> warnings;  // stale bytes, a trailer that does not match
    };

    // Throws engine::nrbf::FormatError when the file does not start with a stream.
    static Dump FromBytes(std::span<const std::uint8_t> file);
    // Throws std::runtime_error naming the field that does not fit.
    static std::vector<std::uint8_t> ToBytes(const nlohmann::ordered_json& json);
};
