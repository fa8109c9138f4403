#pragma once
// Hand-built MS-NRBF streams for the NRBF tests and the fuzz target's seed corpus: a byte builder in
// the format's terms, the two examples printed in the format's published document, and one stream
// that holds every record kind.
#include <cstdint>
#include <string_view>
#include <vector>

namespace nrbf_streams {

class Bytes {
public:
    Bytes& U8(uint8_t b) {
        data.push_back(b);
        return *this;
    }
    Bytes& I32(int32_t v) { return Fixed(static_cast<uint32_t>(v), 4); }
    Bytes& I16(int16_t v) { return Fixed(static_cast<uint16_t>(v), 2); }
    Bytes& I64(int64_t v) { return Fixed(static_cast<uint64_t>(v), 8); }
    // LengthPrefixedString
    Bytes& Str(std::string_view s) {
        auto n = static_cast<uint32_t>(s.size());
        for (; n >= 0x80; n >>= 7) U8(static_cast<uint8_t>(n | 0x80));
        U8(static_cast<uint8_t>(n));
        data.insert(data.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& Raw(std::initializer_list<uint8_t> bytes) {
        data.insert(data.end(), bytes);
        return *this;
    }
    Bytes& Header(int32_t rootId = 1, int32_t headerId = -1) {
        return U8(0).I32(rootId).I32(headerId).I32(1).I32(0);
    }
    Bytes& Library(int32_t id, std::string_view name) { return U8(12).I32(id).Str(name); }
    Bytes& End() { return U8(11); }

    std::vector<uint8_t> data;

private:
    Bytes& Fixed(uint64_t v, int size) {
        for (int i = 0; i < size; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
};

// The published document's example of a method call: SendAddress with one Address argument in the
// call array.
inline std::vector<uint8_t> DocumentMethodCall() {
    const std::string_view lib =
        "DOJRemotingMetadata, Version=1.0.2622.31326, Culture=neutral, PublicKeyToken=null";
    return Bytes()
        .Header(1, -1)
        .U8(21)
        .I32(0x14)
        .U8(18)
        .Str("SendAddress")
        .U8(18)
        .Str("DOJRemotingMetadata.MyServer, " + std::string(lib))
        .U8(16)
        .I32(1)
        .I32(1)
        .U8(9)
        .I32(2)
        .Library(3, lib)
        .U8(5)
        .I32(2)
        .Str("DOJRemotingMetadata.Address")
        .I32(4)
        .Str("Street")
        .Str("City")
        .Str("State")
        .Str("Zip")
        .Raw({1, 1, 1, 1})
        .I32(3)
        .U8(6)
        .I32(4)
        .Str("One Microsoft Way")
        .U8(6)
        .I32(5)
        .Str("Redmond")
        .U8(6)
        .I32(6)
        .Str("WA")
        .U8(6)
        .I32(7)
        .Str("98054")
        .End()
        .data;
}

// The published document's example of a method return: the string "Address received", no context.
inline std::vector<uint8_t> DocumentMethodReturn() {
    return Bytes().Header(0, 0).U8(22).I32(0x811).U8(18).Str("Address received").End().data;
}

// One stream with every record kind, in the order the runtime would write it (so it reads and writes
// back to the same bytes), including a cycle: the object array refers back to the root.
inline std::vector<uint8_t> EveryRecordKind() {
    Bytes b;
    b.Header(1, -1).Library(2, "Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    // Root: typed members of every BinaryType.
    b.U8(5).I32(1).Str("Root").I32(13);
    for (auto name : {"a", "s", "o", "r", "n", "c", "c2", "sys", "arr", "objs", "strs", "grid", "more"})
        b.Str(name);
    b.Raw({0, 1, 2, 2, 1, 4, 4, 3, 7, 5, 6, 2, 2});
    b.U8(8).Str("Point").I32(2).Str("Point").I32(2).Str("SysThing").U8(8);
    b.I32(2);                               // library of Root
    b.I32(7);                               // a
    b.U8(6).I32(3).Str("hi");               // s
    b.U8(8).U8(6).I64(0x4004000000000000);  // o: MemberPrimitiveTyped Double 2.5
    b.U8(9).I32(3);                         // r: the string again
    b.U8(10);                               // n
    b.U8(5).I32(-4).Str("Point").I32(2).Str("x").Str("y").Raw({0, 0}).U8(8).U8(8).I32(2).I32(1).I32(2);  // c
    b.U8(1).I32(-5).I32(-4).I32(3).I32(4);  // c2: ClassWithId
    b.U8(9).I32(6);                         // sys
    b.U8(9).I32(7);                         // arr
    b.U8(9).I32(8);                         // objs
    b.U8(9).I32(9);                         // strs
    b.U8(9).I32(10);                        // grid
    b.U8(9).I32(11);                        // more
    // Deferred objects, in the order referenced.
    b.U8(4).I32(6).Str("SysThing").I32(2).Str("p").Str("q").Raw({0, 2}).U8(7).I16(-2).U8(8).U8(1).U8(1);
    b.U8(15).I32(7).I32(3).U8(8).I32(1).I32(2).I32(3);
    b.U8(16).I32(8).I32(7).U8(8).U8(8).I32(4).U8(13).U8(3).U8(9).I32(1).U8(9).I32(12).U8(9).I32(13);
    b.U8(17).I32(9).I32(258).U8(6).I32(14).Str("a").U8(9).I32(14).U8(14).I32(256);
    b.U8(7).I32(10).U8(2).I32(2).I32(2).I32(3).U8(0).U8(7);
    for (int16_t v : {1, 2, 3, 4, 5, 6}) b.I16(v);
    b.U8(7).I32(11).U8(3).I32(1).I32(2).I32(5).U8(1).U8(6).I32(15).Str("lo").U8(10);
    // Reached through the object array: untyped records and a jagged array.
    b.U8(2).I32(12).Str("Untyped").I32(2).Str("flag").Str("ch").U8(8).U8(1).U8(1).U8(8).U8(3).U8(0xC3).U8(
        0xA9);
    b.U8(3).I32(13).Str("GameUntyped").I32(1).Str("next").I32(2).U8(9).I32(16);
    b.U8(7).I32(16).U8(1).I32(1).I32(2).U8(7).U8(8).U8(9).I32(7).U8(10);
    return b.End().data;
}

}  // namespace nrbf_streams
