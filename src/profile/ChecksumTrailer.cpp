#include "profile/ChecksumTrailer.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/nrbf/FormatError.h"
#include "engine/nrbf/Reader.h"
#include "engine/platform/Crc32.h"

namespace {
using engine::nrbf::FormatError;

std::uint32_t U32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

std::string Hex(std::uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", v);
    return text;
}
}  // namespace

bool ChecksumTrailer::IsTrailer(std::span<const std::uint8_t> bytes) {
    return bytes.size() == kSize && std::equal(kMagic.begin(), kMagic.end(), bytes.begin());
}

void ChecksumTrailer::Seal(std::vector<std::uint8_t>& stream) {
    const std::uint32_t length = static_cast<std::uint32_t>(stream.size());
    const std::uint32_t crc = engine::Crc32::Of(stream);
    stream.insert(stream.end(), kMagic.begin(), kMagic.end());
    PutU32(stream, length);
    PutU32(stream, crc);
}

ChecksumTrailer::Opened ChecksumTrailer::Open(std::span<const std::uint8_t> file) {
    // The game's own save: the trailer at the very end vouches for every byte before it.
    if (file.size() >= kSize && IsTrailer(file.last(kSize))) {
        const std::uint8_t* fields = file.data() + file.size() - kSize + kMagic.size();
        const std::size_t length = U32(fields);
        if (length == file.size() - kSize && engine::Crc32::Of(file.first(length)) == U32(fields + 4))
            return {file.first(length), true, 0};
    }
    // The stream's own end, as the runtime finds it.
    const std::size_t end = engine::nrbf::Reader::ReadStream(file).length;
    const std::span<const std::uint8_t> after = file.subspan(end);
    // Nothing after the end record: a file of the runtime or of a build before the seal.
    if (after.empty()) return {file.first(end), false, 0};
    // Anything else must be this stream's trailer. Its magic may have taken the damage when its length
    // still names this stream; a trailer cut short, a wrong length or checksum, or bytes that are no
    // trailer at all mean the file was damaged, and its stream is not taken on trust.
    const std::size_t magic = std::min(after.size(), kMagic.size());
    const bool magicMatches = std::equal(kMagic.begin(), kMagic.begin() + magic, after.begin());
    if (after.size() < kSize)
        throw FormatError(end, magicMatches
                                   ? "the checksum trailer is cut short (" + std::to_string(after.size()) +
                                         " of " + std::to_string(kSize) + " bytes)"
                                   : std::to_string(after.size()) +
                                         " bytes after the stream's end are not its checksum trailer");
    const std::uint8_t* fields = after.data() + kMagic.size();
    const bool lengthMatches = U32(fields) == end;
    if (!magicMatches && !lengthMatches)
        throw FormatError(
            end, std::to_string(after.size()) + " bytes after the stream's end are not its checksum trailer");
    if (!lengthMatches)
        throw FormatError(end, "the checksum trailer is for a stream of " + std::to_string(U32(fields)) +
                                   " bytes, this one has " + std::to_string(end));
    const std::uint32_t crc = engine::Crc32::Of(file.first(end));
    if (crc != U32(fields + 4))
        throw FormatError(end, "the stream's checksum is " + Hex(crc) + ", its trailer says " +
                                   Hex(U32(fields + 4)) + ": the file is damaged");
    // A trailer that vouches for the stream; what follows it is not read.
    return {file.first(end), true, after.size() - kSize};
}
