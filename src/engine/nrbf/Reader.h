#pragma once
// Decodes one MS-NRBF stream (what .NET's BinaryFormatter writes) into a Document. Every record kind
// of the format is read, including the remoting MethodCall / MethodReturn records. The bytes are
// treated as hostile: nesting is walked with an explicit stack (never recursion), no allocation is
// sized by a declared count beyond what the remaining bytes can hold, and the limits below bound the
// work. Any malformed stream throws FormatError with the byte offset and what was expected there;
// bytes after MessageEnd are an error too, since a stored file holds exactly one stream.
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
    static Document Read(std::span<const uint8_t> bytes, const ReadLimits& limits = {});
};

}  // namespace engine::nrbf
