// The MS-NRBF reader: every record kind, the published examples, and malformed input of every kind
// failing with an offset and a cause (never a crash).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"
#include "support/NrbfTestStreams.h"

using namespace engine::nrbf;
using nrbf_streams::Bytes;

namespace {

// Turns a failed read into its message, so that a case can pin offset and cause in one string
// comparison. The document itself is thrown away. Only FormatError is caught: any other exception
// escapes to gtest and fails the test, so a wrong kind of failure shows up too. "no error" stands
// for an accepted stream.
std::string ErrorOf(const std::vector<uint8_t>& bytes, const ReadLimits& limits = {}) {
    try {
        Reader::Read(bytes, limits);
    } catch (const FormatError& e) {
        return e.what();
    }
    return "no error";
}

// A stream whose root is a system class with one typed member.
Bytes OneMember(uint8_t binaryType, std::initializer_list<uint8_t> typeInfo) {
    Bytes b;
    // After the 17 header bytes come the record type at offset 17, the object id at 18, "Holder"
    // at 22, the member count at 29 and "v" at 33. So binaryType sits at 35, typeInfo at 36 and
    // the value of a primitive member at 37. MalformedStreams spells out these offsets, so a
    // longer name here would shift them. The value and the end record are left to the caller.
    b.Header().U8(4).I32(1).Str("Holder").I32(1).Str("v").U8(binaryType).Raw(typeInfo);
    return b;
}

}  // namespace

TEST(NrbfReader, PublishedMethodCallExample) {
    const Document doc = Reader::Read(nrbf_streams::DocumentMethodCall());
    ASSERT_TRUE(doc.message);
    EXPECT_FALSE(doc.message->isReturn);
    EXPECT_EQ(doc.message->flags, MessageFlags::NoContext | MessageFlags::ArgsIsArray);
    EXPECT_EQ(doc.message->methodName, "SendAddress");
    // 29 characters cover the class name and its comma; the assembly part after it is not
    // compared.
    EXPECT_EQ(doc.message->typeName.substr(0, 29), "DOJRemotingMetadata.MyServer,");
    // With ArgsIsArray set, the arguments are the elements of the array the root names, here a
    // single Address object.
    const ArrayRecord& call = doc.Array(doc.root);
    EXPECT_EQ(call.form, ArrayRecord::Form::SingleObject);
    ASSERT_EQ(call.elements.size(), 1u);
    const ClassRecord& address = doc.Class(call.elements[0]);
    EXPECT_EQ(address.name, "DOJRemotingMetadata.Address");
    EXPECT_EQ(address.library,
              "DOJRemotingMetadata, Version=1.0.2622.31326, Culture=neutral, PublicKeyToken=null");
    EXPECT_EQ(address.Get("Street").AsString(), "One Microsoft Way");
    EXPECT_EQ(address.Get("City").AsString(), "Redmond");
    EXPECT_EQ(address.Get("State").AsString(), "WA");
    EXPECT_EQ(address.Get("Zip").AsString(), "98054");
}

TEST(NrbfReader, PublishedMethodReturnExample) {
    const Document doc = Reader::Read(nrbf_streams::DocumentMethodReturn());
    ASSERT_TRUE(doc.message);
    EXPECT_TRUE(doc.message->isReturn);
    ASSERT_TRUE(doc.message->returnValue);
    EXPECT_EQ(doc.message->returnValue->AsString(), "Address received");
    // The returned string travels inside the message record, so the stream has no root object. A
    // header id of 0 must then give a null root, not the error that an unmatched id 5 gives in
    // MalformedStreams.
    EXPECT_TRUE(doc.root.IsNull());
    EXPECT_EQ(doc.headerId, 0);
}

TEST(NrbfReader, EveryRecordKind) {
    const Document doc = Reader::Read(nrbf_streams::EveryRecordKind());
    const ClassRecord& root = doc.RootClass();
    EXPECT_EQ(root.name, "Root");
    EXPECT_EQ(root.library, "Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    EXPECT_EQ(root.Get("a").AsInt32(), 7);
    EXPECT_EQ(root.Get("s").AsString(), "hi");
    EXPECT_EQ(root.Get("o").AsDouble(), 2.5);
    EXPECT_EQ(root.Get("r"), root.Get("s"));  // MemberReference to a string reads as the string
    EXPECT_EQ(root.Get("r").As<String>().id, 3);
    EXPECT_TRUE(root.Get("n").IsNull());

    const ClassRecord& c = doc.Class(root.Get("c"));
    const ClassRecord& c2 = doc.Class(root.Get("c2"));  // ClassWithId: the layout of c
    EXPECT_EQ(c.name, "Point");
    EXPECT_EQ(c2.name, "Point");
    EXPECT_EQ(c2.members[0].type, MemberType::Primitive(PrimitiveType::Int32));
    // Checks two members in one number: x = 3 and y = 4 give 3 * 10 + 4 = 34, while swapped
    // members would give 43.
    EXPECT_EQ(c2.Get("x").AsInt32() * 10 + c2.Get("y").AsInt32(), 34);
    EXPECT_TRUE(doc.Get(root.Get("c").AsRef()).inlined);

    const ClassRecord& sys = doc.Class(root.Get("sys"));
    EXPECT_TRUE(sys.IsSystem());
    EXPECT_EQ(sys.Get("p").AsInt16(), -2);
    EXPECT_EQ(sys.Get("q").AsBool(), true);

    const ArrayRecord& arr = doc.Array(root.Get("arr"));
    EXPECT_EQ(arr.form, ArrayRecord::Form::SinglePrimitive);
    EXPECT_EQ(arr.elements, (std::vector<Value>{1, 2, 3}));

    const ArrayRecord& objs = doc.Array(root.Get("objs"));
    // A run of nulls counts one element per null: index 0 is the integer 4, 1 to 3 are nulls, 4 is
    // the root, and 5 and 6 are the two objects taken up at the end of the test.
    ASSERT_EQ(objs.elements.size(), 7u);
    EXPECT_EQ(objs.elements[0].AsInt32(), 4);
    EXPECT_TRUE(objs.elements[1].IsNull() && objs.elements[2].IsNull() && objs.elements[3].IsNull());
    // A reference holds a node index. The root's must lie directly before that of c, which depends
    // on c being the next node after the root in the stream.
    EXPECT_EQ(objs.elements[4].AsRef().node, root.Get("c").AsRef().node - 1);  // the cycle back to the root
    // Compared by address: both paths must reach the one stored record, not two equal copies.
    EXPECT_EQ(&doc.Class(objs.elements[4]), &root);

    const ArrayRecord& strs = doc.Array(root.Get("strs"));
    ASSERT_EQ(strs.elements.size(), 258u);
    EXPECT_EQ(strs.elements[1].AsString(), "a");
    EXPECT_TRUE(strs.elements[257].IsNull());

    const ArrayRecord& grid = doc.Array(root.Get("grid"));
    EXPECT_EQ(grid.shape, BinaryArrayType::Rectangular);
    EXPECT_EQ(grid.lengths, (std::vector<int32_t>{2, 3}));
    // A rectangular array is kept as one flat list: lengths 2 and 3 give 6 cells, and index 1 * 3
    // + 2 = 5 is the last of them.
    EXPECT_EQ(grid.elements[5].AsInt16(), 6);

    const ArrayRecord& more = doc.Array(root.Get("more"));
    EXPECT_EQ(more.shape, BinaryArrayType::SingleOffset);
    // The lower bound is kept beside the elements and does not shift them: elements[0] is what the
    // array itself calls index 5.
    EXPECT_EQ(more.lowerBounds, (std::vector<int32_t>{5}));
    EXPECT_EQ(more.elements[0].AsString(), "lo");

    const ClassRecord& untyped = doc.Class(objs.elements[5]);
    // This class record carries no member types, so the type of each value has to come from the
    // value's own record.
    EXPECT_FALSE(untyped.typed);
    EXPECT_EQ(untyped.Get("flag").AsBool(), true);
    EXPECT_EQ(untyped.Get("ch").As<Char>().code, u'\u00E9');
    const ClassRecord& gameUntyped = doc.Class(objs.elements[6]);
    EXPECT_EQ(gameUntyped.library, root.library);
    const ArrayRecord& jagged = doc.Array(gameUntyped.Get("next"));
    EXPECT_EQ(jagged.shape, BinaryArrayType::Jagged);
    EXPECT_EQ(&doc.Array(jagged.elements[0]), &arr);
}

TEST(NrbfReader, EveryPrimitiveType) {
    struct Case {
        PrimitiveType type;
        std::vector<uint8_t> bytes;
        Value expected;
    };
    // Numbers are little-endian: FE FF FF FF is 0xFFFFFFFE, or -2 as an Int32, and 00 00 C0 3F is
    // 0x3FC00000, or 1.5 as a Single. The same byte 0xFE must give 254 as a Byte and -2 as an
    // SByte, so a lost sign shows. A Decimal is text behind a length byte, here 5 for "-1.50".
    const Case cases[] = {
        {PrimitiveType::Boolean, {1}, true},
        {PrimitiveType::Byte, {0xFE}, uint8_t{254}},
        {PrimitiveType::SByte, {0xFE}, int8_t{-2}},
        {PrimitiveType::Int16, {0x00, 0x80}, int16_t{-32768}},
        {PrimitiveType::UInt16, {0xFF, 0xFF}, uint16_t{65535}},
        {PrimitiveType::Int32, {0xFE, 0xFF, 0xFF, 0xFF}, int32_t{-2}},
        {PrimitiveType::UInt32, {0xFF, 0xFF, 0xFF, 0xFF}, uint32_t{0xFFFFFFFF}},
        {PrimitiveType::Int64, {1, 0, 0, 0, 0, 0, 0, 0x80}, int64_t{-9223372036854775807LL}},
        {PrimitiveType::UInt64,
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         uint64_t{0xFFFFFFFFFFFFFFFFull}},
        {PrimitiveType::Single, {0x00, 0x00, 0xC0, 0x3F}, 1.5f},
        {PrimitiveType::Double, {0, 0, 0, 0, 0, 0, 0xF0, 0xBF}, -1.0},
        {PrimitiveType::Char, {'A'}, Char{u'A'}},
        {PrimitiveType::Char, {0xE2, 0x82, 0xAC}, Char{u'\u20AC'}},
        {PrimitiveType::Decimal, {5, '-', '1', '.', '5', '0'}, Decimal{"-1.50"}},
        // 2024-01-01 UTC: ticks 638396640000000000, kind 1 in the top two bits.
        {PrimitiveType::DateTime,
         {0x00, 0xC0, 0x00, 0x99, 0x5C, 0x0A, 0xDC, 0x48},
         DateTime{638396640000000000, 1}},
        {PrimitiveType::TimeSpan, {0x00, 0x1F, 0x0A, 0xFA, 0xFF, 0xFF, 0xFF, 0xFF}, TimeSpan{-100000000}},
    };
    for (const Case& c : cases) {
        // Member type 0 means a primitive, and the byte after it says which one. The raw value
        // follows at once, without a record type of its own.
        Bytes b = OneMember(0, {static_cast<uint8_t>(c.type)});
        b.data.insert(b.data.end(), c.bytes.begin(), c.bytes.end());
        b.End();
        const Document doc = Reader::Read(b.data);
        EXPECT_EQ(doc.RootClass().Get("v"), c.expected) << Name(c.type);
        // The round trip has to restore the exact bytes, which a right value alone would not
        // prove: a Decimal "-1.50" may not come back as "-1.5".
        EXPECT_EQ(Writer::Write(doc), b.data) << Name(c.type);
    }
}

TEST(NrbfReader, LengthPrefixedStringLengths) {
    // 127 fits one length byte, 128 needs two, 16384 three.
    for (size_t n : {0u, 1u, 127u, 128u, 16383u, 16384u}) {
        const std::string text(n, 'x');
        // A length byte holds 7 bits of the length, so 127 = 2^7 - 1 and 16383 = 2^14 - 1 are the
        // last lengths to fit one and two bytes. Record type 6 is a string, which makes the root
        // the string itself.
        const std::vector<uint8_t> bytes = Bytes().Header().U8(6).I32(1).Str(text).End().data;
        const Document doc = Reader::Read(bytes);
        EXPECT_EQ(doc.root.AsString(), text) << n;
        EXPECT_EQ(Writer::Write(doc), bytes) << n;
    }
}

TEST(NrbfReader, DeepNestingNeedsNoRecursion) {
    // 200000 objects each holding the next inline: a recursive reader or writer would overflow.
    const int depth = 200000;
    Bytes b;
    b.Header();
    // Only the first object spells out the class: one member, next, of type 2 (an object), whose
    // value follows inline.
    b.U8(4).I32(1).Str("Link").I32(1).Str("next").U8(2);
    // Each 9-byte record (type 1, its own id, metadata id 1) borrows the layout of object 1 and is
    // the value of the previous object's next. The ids run on from 2 because a duplicate id is an
    // error.
    for (int i = 2; i <= depth; ++i) b.U8(1).I32(i).I32(1);
    // One null completes the innermost object and with it every object around it, since each has
    // just that one member. The null adds no node, so the node count below equals depth.
    b.U8(10).End();
    const Document doc = Reader::Read(b.data);
    // Must be an ASSERT: back() on an empty vector is undefined. It also needs the default
    // ReadLimits to let this many records through.
    ASSERT_EQ(doc.nodes.size(), static_cast<size_t>(depth));
    EXPECT_TRUE(doc.nodes.back().Class()->members[0].value.IsNull());
    EXPECT_EQ(Writer::Write(doc), b.data);
}

TEST(NrbfReader, TruncationAtEveryByteFails) {
    for (const auto& stream : {nrbf_streams::EveryRecordKind(), nrbf_streams::DocumentMethodCall()}) {
        // n stops one short of the full size, because the whole stream has to be accepted. Each
        // prefix is read from its start, so the time grows with the square of the stream's size.
        for (size_t n = 0; n < stream.size(); ++n) {
            const std::vector<uint8_t> prefix(stream.begin(), stream.begin() + static_cast<long>(n));
            try {
                Reader::Read(prefix);
                ADD_FAILURE() << "a prefix of " << n << " bytes was accepted";
            } catch (const FormatError& e) {
                // An offset beyond n would name a byte the reader was never given. Equal to n is
                // right when the stream ends where more was needed.
                EXPECT_LE(e.Offset(), n) << e.what();
            }
        }
    }
}

// What .NET's BinaryFormatter reads from a file holding more than one stream: the first, up to its
// MessageEnd record, whatever follows it.
TEST(NrbfReader, ReadStreamStopsAtTheEndRecord) {
    const std::vector<uint8_t> first = nrbf_streams::EveryRecordKind();
    const std::vector<uint8_t> second = Bytes().Header().U8(6).I32(1).Str("x").End().data;
    // The stale bytes start at offset 20, past the 17 header bytes and so inside a record: what
    // follows the first stream need not look like a stream at all.
    const struct {
        const char* what;
        std::vector<uint8_t> after;
    } cases[] = {
        {"nothing", {}},
        {"a second stream", second},
        {"stale bytes of a longer stream", std::vector<uint8_t>(first.begin() + 20, first.end())},
        {"garbage", {0xFF, 0x00, 0x4F}},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> file = first;
        file.insert(file.end(), c.after.begin(), c.after.end());
        const Reader::Stream read = Reader::ReadStream(file);
        // The length includes the end record, so it is also the position at which the remaining
        // bytes begin.
        EXPECT_EQ(read.length, first.size()) << c.what;
        EXPECT_EQ(Writer::Write(read.document), first) << c.what;
        // With nothing after it the file is one complete stream, which Read accepts, so there
        // would be no error to expect.
        if (!c.after.empty()) {
            EXPECT_NE(ErrorOf(file), "no error") << c.what << ": Read takes one stream only";
        }
    }
    // The end record is a single byte, so this cut removes it alone. All objects are complete by
    // then, and the stream must still be refused.
    const std::vector<uint8_t> cut(first.begin(), first.end() - 1);
    EXPECT_THROW(Reader::ReadStream(cut), FormatError) << "a stream cut before its end record";
}

// Each case pins the whole message, so a new wording or another order of checks in the reader
// shows up here. An offset names the start of the record or of the field at fault. Example: after
// the 17-byte header, the string record "x" takes 1 + 4 + 2 bytes, so the next record type is due
// at 24, and a stray byte behind MessageEnd lies at 25.
TEST(NrbfReader, MalformedStreams) {
    const std::string lib = "L, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string error;
    };
    // Sizes must be checked before they are used: 1000000 Int32 elements need 4000000 bytes where
    // only 5 are left, a 4-byte value and the end record. The rectangular array has 65536 * 65536
    // = 2^32 cells, which would wrap to 0 in 32 bits and slip under the limit of 4194304. The
    // overlong Char, C0 81, spells U+0001 in two bytes where one is enough. The length FF FF FF FF
    // 08 is 2^31 + 2^28 - 1, too large for a signed 32-bit size.
    const Case cases[] = {
        {"empty", {}, "offset 0: expected the serialization header, found the end of the stream"},
        {"not a header", Bytes().U8(5).data,
         "offset 0: expected the serialization header (record type 0), found 0x05"},
        {"version 2.0", Bytes().U8(0).I32(1).I32(-1).I32(2).I32(0).data,
         "offset 9: expected format version 1.0, found 2.0"},
        {"short header", Bytes().U8(0).I32(1).Raw({0xFF, 0xFF}).data,
         "offset 5: expected the header id (4 bytes), found only 2 bytes"},
        {"bad record type", Bytes().Header().U8(0x4F).data, "offset 17: expected a record type, found 0x4F"},
        {"no MessageEnd", Bytes().Header().U8(6).I32(1).Str("x").data,
         "offset 24: expected a record type, found the end of the stream"},
        {"bytes after MessageEnd", Bytes().Header().U8(6).I32(1).Str("x").End().U8(0).data,
         "offset 25: 1 bytes after the MessageEnd record"},
        {"second header", Bytes().Header().Header().data, "offset 17: a second serialization header"},
        {"value record at top level", Bytes().Header().U8(9).I32(1).data,
         "offset 17: unexpected MemberReference record outside an object"},
        {"huge member count", Bytes().Header().U8(4).I32(1).Str("C").I32(0x7FFFFFFF).data,
         "offset 24: the member count 2147483647 exceeds what the remaining 0 bytes can hold"},
        {"negative member count", Bytes().Header().U8(4).I32(1).Str("C").I32(-1).data,
         "offset 24: the member count is negative (-1)"},
        {"huge primitive array", Bytes().Header().U8(15).I32(1).I32(1000000).U8(8).I32(5).End().data,
         "offset 27: expected the array's 1000000 elements (4000000 bytes), found only 5 bytes"},
        {"primitive array over the value limit",
         Bytes().Header().U8(15).I32(1).I32(0x40000000).U8(8).End().data,
         "offset 17: more than 4194304 values in the stream"},
        {"huge run of nulls",
         Bytes().Header().U8(16).I32(1).I32(0x7FFFFFFF).U8(14).I32(0x7FFFFFFF).End().data,
         "offset 17: more than 4194304 values in the stream"},
        {"huge rectangular array",
         Bytes().Header().U8(7).I32(1).U8(2).I32(2).I32(0x10000).I32(0x10000).U8(2).End().data,
         "offset 17: more than 4194304 values in the stream"},
        {"huge rank", Bytes().Header().U8(7).I32(1).U8(2).I32(0x10000000).data,
         "offset 23: the array rank 268435456 exceeds what the remaining 0 bytes can hold"},
        {"rank 2 for a single array",
         Bytes().Header().U8(7).I32(1).U8(0).I32(2).I32(1).I32(1).U8(2).End().data,
         "offset 23: rank 2 for a single or jagged array"},
        {"unknown reference", Bytes().Header().U8(16).I32(1).I32(1).U8(9).I32(9).End().data,
         "offset 26: reference to unknown object id 9"},
        {"root names nothing", Bytes().Header(5).U8(6).I32(1).Str("x").End().data,
         "offset 1: the root id names no object: 5"},
        {"duplicate object id", Bytes().Header().U8(16).I32(1).I32(1).U8(6).I32(1).Str("x").End().data,
         "offset 26: duplicate object id 1"},
        {"object id 0", Bytes().Header().U8(6).I32(0).Str("x").End().data, "offset 17: object id 0"},
        {"duplicate library id", Bytes().Header().Library(2, "A").Library(2, "B").data,
         "offset 25: duplicate library id 2"},
        {"undeclared library", Bytes().Header().U8(5).I32(1).Str("C").I32(0).I32(7).data,
         "offset 28: library id 7 was not declared"},
        {"unknown class metadata", Bytes().Header().U8(1).I32(1).I32(3).data,
         "offset 22: class metadata id 3 names no earlier class"},
        {"string past the end", Bytes().Header().U8(6).I32(1).U8(10).Raw({'a', 'b'}).data,
         "offset 22: a string of 10 bytes runs past the end of the stream"},
        {"string length over 2^31", Bytes().Header().U8(6).I32(1).Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x08}).data,
         "offset 22: length of a string exceeds 2^31 - 1"},
        {"Boolean 2", OneMember(0, {1}).U8(2).End().data,
         "offset 37: expected a Boolean (0 or 1), found 0x02"},
        {"primitive type 4", OneMember(0, {4}).data, "offset 36: expected a primitive type, found 0x04"},
        {"String as a member primitive", OneMember(0, {18}).data,
         "offset 36: expected a primitive type, found 0x12"},
        {"member type 9", OneMember(9, {}).data, "offset 35: expected a member type (0 to 7), found 0x09"},
        {"Char not UTF-8", OneMember(0, {3}).U8(0xFF).End().data,
         "offset 37: expected a UTF-8 character of the Basic Multilingual Plane, found 0xFF"},
        {"Char overlong", OneMember(0, {3}).Raw({0xC0, 0x81}).End().data,
         "offset 37: Char is not a valid UTF-8 character"},
        {"Decimal not a number", OneMember(0, {5}).Str("1e5").End().data,
         "offset 37: Decimal \"1e5\" is not a number"},
        {"DateTime out of range", OneMember(0, {13}).I64(0x3FFFFFFFFFFFFFFF).End().data,
         "offset 37: DateTime ticks 4611686018427387903 out of range"},
        {"null run in a member", OneMember(2, {}).U8(13).U8(2).End().data,
         "offset 36: ObjectNullMultiple256 outside an array"},
        {"null run longer than the array", Bytes().Header().U8(16).I32(1).I32(2).U8(13).U8(3).End().data,
         "offset 26: 3 nulls where the array has 2 elements left"},
        {"class record in a string member", OneMember(1, {}).U8(4).I32(2).Str("X").I32(0).End().data,
         "offset 36: expected a string record, found SystemClassWithMembersAndTypes"},
        {"string member referring to an array", Bytes().Header().U8(17).I32(1).I32(1).U8(9).I32(1).End().data,
         "offset 26: a string member refers to object id 1, not a string"},
        {"MessageEnd inside an object", OneMember(2, {}).End().data,
         "offset 36: expected a value record, found MessageEnd"},
        {"method message after objects", Bytes().Header().U8(6).I32(1).Str("x").U8(22).I32(0x211).End().data,
         "offset 24: a method message must follow the header directly"},
        {"bad message flags", Bytes().Header().U8(21).I32(0x3).data,
         "offset 18: invalid message flags 0x00000003"},
        {"return flags on a call", Bytes().Header().U8(21).I32(0x811).data,
         "offset 18: invalid message flags 0x00000811"},
        {"method name not a string", Bytes().Header(0).U8(21).I32(0x11).U8(8).I32(1).data,
         "offset 22: expected the method name (a String value)"},
    };
    // EXPECT and not ASSERT, so one changed message does not hide the rest of the table.
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.bytes), c.error) << c.what;
}

TEST(NrbfReader, RecordLimit) {
    const std::vector<uint8_t> bytes = nrbf_streams::EveryRecordKind();
    // Only searched for, since the offset in front of the cause depends on the layout of the
    // stream. Naming maxRecords alone leaves the other limits at their defaults.
    EXPECT_NE(ErrorOf(bytes, {.maxRecords = 5}).find(": more than 5 records"), std::string::npos);
    EXPECT_EQ(ErrorOf(bytes, {.maxRecords = 1000}), "no error");
}
