#include "StoredFileJson.h"

#include <stdexcept>

#include "NrbfJson.h"
#include "engine/nrbf/FormatError.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"
#include "profile/ChecksumTrailer.h"

namespace {
using nlohmann::ordered_json;

std::string Hex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

std::vector<std::uint8_t> FromHex(const std::string& hex) {
    if (hex.size() % 2 != 0) throw std::runtime_error("staleBytes: an odd number of hex digits");
    const auto digit = [&](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        throw std::runtime_error(std::string("staleBytes: '") + c + "' is not a hex digit");
    };
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(digit(hex[i]) << 4 | digit(hex[i + 1])));
    return out;
}
}  // namespace

StoredFileJson::Dump StoredFileJson::FromBytes(std::span<const std::uint8_t> file) {
    Dump dump;
    ordered_json streams = ordered_json::array();
    std::size_t at = 0;
    bool trailer = false;
    std::string stale;
    while (at < file.size()) {
        const auto rest = file.subspan(at);
        if (ChecksumTrailer::IsTrailer(rest)) {
            trailer = true;
            break;
        }
        try {
            engine::nrbf::Reader::Stream stream = engine::nrbf::Reader::ReadStream(rest);
            streams.push_back(NrbfJson::FromDocument(stream.document));
            at += stream.length;
        } catch (const engine::nrbf::FormatError& e) {
            if (at == 0) throw;
            stale = Hex(rest);
            dump.warnings.push_back(std::to_string(rest.size()) + " bytes at offset " + std::to_string(at) +
                                    " are no stream (stale bytes of an earlier, longer file?), so the game "
                                    "takes the file for damaged: " +
                                    e.what());
            break;
        }
    }
    if (streams.empty()) throw engine::nrbf::FormatError(0, "no stream in the file");
    if (streams.size() > 1)
        dump.warnings.push_back(
            std::to_string(streams.size()) +
            " streams in one file; the game takes it for damaged (only its trailer may follow a stream)");
    dump.json["streams"] = std::move(streams);
    if (!stale.empty()) dump.json["staleBytes"] = stale;
    if (trailer) {
        dump.json["trailer"] = ChecksumTrailer::kMagic;
        bool matches = false;
        try {
            matches = ChecksumTrailer::Open(file).sealed;
        } catch (const engine::nrbf::FormatError&) {
        }
        if (!matches)
            dump.warnings.push_back(
                "the checksum trailer does not match the bytes before it: the file is damaged");
    }
    return dump;
}

std::vector<std::uint8_t> StoredFileJson::ToBytes(const ordered_json& json) {
    if (!json.is_object() || !json.contains("streams") || !json.at("streams").is_array() ||
        json.at("streams").empty())
        throw std::runtime_error("expected {\"streams\": [...]} as savetool dump prints it");
    std::vector<std::uint8_t> bytes;
    std::size_t index = 0;
    for (const auto& stream : json.at("streams")) {
        try {
            const std::vector<std::uint8_t> encoded =
                engine::nrbf::Writer::Write(NrbfJson::ToDocument(stream));
            bytes.insert(bytes.end(), encoded.begin(), encoded.end());
        } catch (const std::exception& e) {
            throw std::runtime_error("streams[" + std::to_string(index) + "]: " + e.what());
        }
        ++index;
    }
    if (json.contains("staleBytes")) {
        const auto stale = FromHex(json.at("staleBytes").get<std::string>());
        bytes.insert(bytes.end(), stale.begin(), stale.end());
    }
    if (json.contains("trailer")) ChecksumTrailer::Seal(bytes);
    return bytes;
}
