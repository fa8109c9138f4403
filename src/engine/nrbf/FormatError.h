#pragma once
// The one failure of the NRBF module: a stream that is not a well-formed MS-NRBF stream, or a tree
// that does not have the shape a caller asked for. what() reads "offset 37: expected a record type,
// found 0x4F" when the fault has a place in the bytes, else just the cause.
#include <cstddef>
#include <stdexcept>
#include <string>

namespace engine::nrbf {

class FormatError : public std::runtime_error {
public:
    static constexpr size_t NoOffset = static_cast<size_t>(-1);

    explicit FormatError(const std::string& cause) : std::runtime_error(cause), offset_(NoOffset) {}
    FormatError(size_t offset, const std::string& cause)
        : std::runtime_error("offset " + std::to_string(offset) + ": " + cause), offset_(offset) {}

    // Byte offset of the fault in the stream, or NoOffset.
    size_t Offset() const { return offset_; }

private:
    size_t offset_;
};

}  // namespace engine::nrbf
