#pragma once
// Decodes one MS-NRBF stream (what .NET's BinaryFormatter writes) into a Document. Every record kind
// of the format is read, including the remoting MethodCall / MethodReturn records. The bytes are
// treated as hostile: nesting is walked with an explicit stack (never recursion), no allocation is
// sized by a declared count beyond what the remaining bytes can hold, and the limits below bound the
// work. Any malformed stream throws FormatError with the byte offset and what was expected there.
//
// .NET's BinaryFormatter reads one stream and stops at its MessageEnd record, whatever follows (a
// file rewritten without truncation, several streams in one file, a trailer). ReadStream does the
// same and says where the stream ended; Read wants the bytes to be exactly one stream.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/nrbf/Document.h"
#include "engine/nrbf/FormatError.h"

namespace engine::nrbf {

struct ReadLimits {
    size_t maxRecords = 1u << 20;
    // Member values and array elements in all; bounds what a run of null records can make expand.
    size_t maxValues = 1u << 22;
};

class Reader {
public:
    struct Stream {
        Document document;
        size_t length = 0;  // bytes up to and with the MessageEnd record
    };

    // Bytes after the MessageEnd record are an error.
    static Document Read(std::span<const uint8_t> bytes, const ReadLimits& limits = {});
    // The stream at the start of `bytes`; what follows it is not looked at.
    static Stream ReadStream(std::span<const uint8_t> bytes, const ReadLimits& limits = {});
};

}  // namespace engine::nrbf
