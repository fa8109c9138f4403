#include "engine/nrbf/Reader.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/nrbf/ByteReader.h"

namespace engine::nrbf {

namespace {

bool IsRecordType(uint8_t b) { return b <= 17 || b == 21 || b == 22; }

bool IsClassRecord(RecordType t) {
    return t == RecordType::ClassWithId || t == RecordType::SystemClassWithMembers ||
           t == RecordType::ClassWithMembers || t == RecordType::SystemClassWithMembersAndTypes ||
           t == RecordType::ClassWithMembersAndTypes;
}

bool IsArrayRecord(RecordType t) {
    return t == RecordType::BinaryArray || t == RecordType::ArraySinglePrimitive ||
           t == RecordType::ArraySingleObject || t == RecordType::ArraySingleString;
}

// What one value position of a member or array ends up holding.
struct Item {
    Value value;
    uint32_t repeat = 1;  // ObjectNullMultiple covers several elements
    int32_t refId = 0;    // MemberReference: resolved once the whole stream is read
    size_t refOffset = 0;
};

class Decoder {
public:
    Decoder(std::span<const uint8_t> bytes, const ReadLimits& limits) : in_(bytes), limits_(limits) {}

    // Reads up to and with the MessageEnd record; answers the bytes that took. `whole` refuses
    // anything after it.
    size_t Run(bool whole) {
        ReadHeader();
        for (;;) {
            if (!frames_.empty()) {
                Step();
                continue;
            }
            const size_t at = in_.Offset();
            const RecordType t = ReadRecordType("a record type");
            if (t == RecordType::MessageEnd) break;
            if (t == RecordType::BinaryLibrary)
                ReadLibrary();
            else if (t == RecordType::MethodCall || t == RecordType::MethodReturn)
                ReadMessage(t, at);
            else if (IsClassRecord(t) || IsArrayRecord(t) || t == RecordType::BinaryObjectString)
                ReadObject(t, at, false);
            else if (t == RecordType::SerializedStreamHeader)
                in_.Fail(at, "a second serialization header");
            else
                in_.Fail(at, "unexpected " + std::string(Name(t)) + " record outside an object");
        }
        if (whole && !in_.AtEnd())
            in_.Fail(in_.Offset(), std::to_string(in_.Remaining()) + " bytes after the MessageEnd record");
        const size_t length = in_.Offset();
        Resolve();
        return length;
    }

    Document Take() { return std::move(doc_); }

private:
    struct Frame {
        uint32_t node;
        uint32_t next = 0;   // next member or element to read
        uint32_t count = 0;  // members or elements in all
    };
    struct Fixup {
        uint32_t node;
        uint32_t slot;
        int32_t id;
        size_t offset;
        bool stringSlot;  // declared String: the target must be a string
    };

    RecordType ReadRecordType(std::string_view what) {
        const size_t at = in_.Offset();
        const uint8_t b = in_.U8(what);
        if (!IsRecordType(b)) in_.Fail(at, "expected " + std::string(what) + ", found " + ByteReader::Hex(b));
        if (++records_ > limits_.maxRecords)
            in_.Fail(at, "more than " + std::to_string(limits_.maxRecords) + " records");
        return static_cast<RecordType>(b);
    }

    void ReadHeader() {
        const uint8_t b = in_.U8("the serialization header");
        if (b != 0)
            in_.Fail(0, "expected the serialization header (record type 0), found " + ByteReader::Hex(b));
        ++records_;
        rootOffset_ = in_.Offset();
        rootId_ = in_.I32("the root id");
        doc_.headerId = in_.I32("the header id");
        const size_t versionAt = in_.Offset();
        const int32_t major = in_.I32("the major version");
        const int32_t minor = in_.I32("the minor version");
        if (major != 1 || minor != 0)
            in_.Fail(versionAt, "expected format version 1.0, found " + std::to_string(major) + "." +
                                    std::to_string(minor));
    }

    void ReadLibrary() {
        const size_t at = in_.Offset();
        const int32_t id = in_.I32("a library id");
        std::string name = in_.String("a library name");
        if (!libraries_.emplace(id, name).second) in_.Fail(at, "duplicate library id " + std::to_string(id));
        doc_.libraries.push_back({id, std::move(name)});
    }

    const std::string& LibraryName(size_t at, int32_t id) {
        auto it = libraries_.find(id);
        if (it == libraries_.end()) in_.Fail(at, "library id " + std::to_string(id) + " was not declared");
        return it->second;
    }

    PrimitiveType ReadPrimitiveType(bool allowNullAndString) {
        const size_t at = in_.Offset();
        const uint8_t b = in_.U8("a primitive type");
        const bool valid = (b >= 1 && b <= 16 && b != 4) || (allowNullAndString && (b == 17 || b == 18));
        if (!valid) in_.Fail(at, "expected a primitive type, found " + ByteReader::Hex(b));
        return static_cast<PrimitiveType>(b);
    }

    // A count read from the stream that needs at least `bytesEach` bytes per entry to be honest.
    uint32_t ReadCount(std::string_view what, size_t bytesEach) {
        const size_t at = in_.Offset();
        const int32_t n = in_.I32(what);
        if (n < 0) in_.Fail(at, std::string(what) + " is negative (" + std::to_string(n) + ")");
        if (bytesEach > 0 && static_cast<uint64_t>(n) * bytesEach > in_.Remaining())
            in_.Fail(at, std::string(what) + " " + std::to_string(n) + " exceeds what the remaining " +
                             std::to_string(in_.Remaining()) + " bytes can hold");
        return static_cast<uint32_t>(n);
    }

    void CountValues(size_t at, uint64_t n) {
        if (n > limits_.maxValues - values_)
            in_.Fail(at, "more than " + std::to_string(limits_.maxValues) + " values in the stream");
        values_ += n;
    }

    void RegisterId(size_t at, int32_t id) {
        if (id == 0) in_.Fail(at, "object id 0");
        if (objects_.count(id) || strings_.count(id))
            in_.Fail(at, "duplicate object id " + std::to_string(id));
    }

    MemberType ReadTypeInfo(BinaryType kind) {
        MemberType t;
        t.kind = kind;
        switch (kind) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                t.primitive = ReadPrimitiveType(false);
                break;
            case BinaryType::SystemClass:
                t.className = in_.String("a class name");
                break;
            case BinaryType::Class: {
                t.className = in_.String("a class name");
                const size_t at = in_.Offset();
                t.library = LibraryName(at, in_.I32("a library id"));
                break;
            }
            default:
                break;
        }
        return t;
    }

    BinaryType ReadBinaryType() {
        const size_t at = in_.Offset();
        const uint8_t b = in_.U8("a member type");
        if (b > 7) in_.Fail(at, "expected a member type (0 to 7), found " + ByteReader::Hex(b));
        return static_cast<BinaryType>(b);
    }

    Ref NewNode(size_t at, int32_t id, bool inlined, std::variant<ClassRecord, ArrayRecord> record) {
        RegisterId(at, id);
        const Ref ref = doc_.Add(Node{id, inlined, std::move(record)});
        objects_.emplace(id, ref.node);
        return ref;
    }

    // Reads the record whose type byte is already consumed; nested values are left to Step().
    Value ReadObject(RecordType t, size_t at, bool inlined) {
        if (t == RecordType::BinaryObjectString) {
            const int32_t id = in_.I32("a string id");
            std::string text = in_.String("a string");
            RegisterId(at, id);
            strings_.emplace(id, text);
            return String{std::move(text), id};
        }
        if (IsClassRecord(t)) return ReadClass(t, at, inlined);
        return ReadArray(t, at, inlined);
    }

    Value ReadClass(RecordType t, size_t at, bool inlined) {
        ClassRecord c;
        int32_t id;
        if (t == RecordType::ClassWithId) {
            id = in_.I32("an object id");
            const size_t metaAt = in_.Offset();
            const int32_t metadataId = in_.I32("a metadata id");
            auto it = metadata_.find(metadataId);
            if (it == metadata_.end())
                in_.Fail(metaAt,
                         "class metadata id " + std::to_string(metadataId) + " names no earlier class");
            const ClassRecord& from = *doc_.nodes[it->second].Class();
            c.name = from.name;
            c.library = from.library;
            c.typed = from.typed;
            c.members.reserve(from.members.size());
            for (const Member& m : from.members) c.members.push_back({m.name, m.type, {}});
        } else {
            id = in_.I32("an object id");
            c.name = in_.String("a class name");
            const uint32_t count = ReadCount("the member count", 1);
            c.members.resize(count);
            for (Member& m : c.members) m.name = in_.String("a member name");
            c.typed =
                t == RecordType::SystemClassWithMembersAndTypes || t == RecordType::ClassWithMembersAndTypes;
            if (c.typed) {
                in_.Need(count, "the member types");
                std::vector<BinaryType> kinds(count);
                for (BinaryType& k : kinds) k = ReadBinaryType();
                for (uint32_t i = 0; i < count; ++i) c.members[i].type = ReadTypeInfo(kinds[i]);
            }
            if (t == RecordType::ClassWithMembers || t == RecordType::ClassWithMembersAndTypes) {
                const size_t libAt = in_.Offset();
                c.library = LibraryName(libAt, in_.I32("a library id"));
            }
        }
        const auto count = static_cast<uint32_t>(c.members.size());
        CountValues(at, count);
        const bool hasMetadata = t != RecordType::ClassWithId;
        const Ref ref = NewNode(at, id, inlined, std::move(c));
        if (hasMetadata) metadata_.emplace(id, ref.node);
        if (count > 0) frames_.push_back({ref.node, 0, count});
        return ref;
    }

    Value ReadArray(RecordType t, size_t at, bool inlined) {
        ArrayRecord a;
        const int32_t id = in_.I32("an object id");
        uint64_t total = 0;
        if (t == RecordType::BinaryArray) {
            a.form = ArrayRecord::Form::Binary;
            const size_t shapeAt = in_.Offset();
            const uint8_t shape = in_.U8("an array shape");
            if (shape > 5)
                in_.Fail(shapeAt, "expected an array shape (0 to 5), found " + ByteReader::Hex(shape));
            a.shape = static_cast<BinaryArrayType>(shape);
            const size_t rankAt = in_.Offset();
            const uint32_t rank = ReadCount("the array rank", 4);
            const bool rectangular =
                a.shape == BinaryArrayType::Rectangular || a.shape == BinaryArrayType::RectangularOffset;
            if (rank == 0 || (!rectangular && rank != 1))
                in_.Fail(rankAt, "rank " + std::to_string(rank) + " for a " +
                                     (rectangular ? "rectangular" : "single or jagged") + " array");
            a.lengths.resize(rank);
            total = 1;
            for (int32_t& n : a.lengths) {
                n = static_cast<int32_t>(ReadCount("an array length", 0));
                total *= static_cast<uint64_t>(n);
                if (total > limits_.maxValues) total = limits_.maxValues + 1ull;  // saturate; fails below
            }
            if (shape >= 3) {
                in_.Need(4ull * rank, "the lower bounds");
                a.lowerBounds.resize(rank);
                for (int32_t& b : a.lowerBounds) b = in_.I32("a lower bound");
            }
            a.element = ReadTypeInfo(ReadBinaryType());
        } else {
            total = ReadCount("the array length", 0);
            if (t == RecordType::ArraySinglePrimitive) {
                a.form = ArrayRecord::Form::SinglePrimitive;
                a.element = MemberType::Primitive(ReadPrimitiveType(false));
            } else if (t == RecordType::ArraySingleObject) {
                a.form = ArrayRecord::Form::SingleObject;
                a.element = MemberType::Object();
            } else {
                a.form = ArrayRecord::Form::SingleString;
                a.element = MemberType::String();
            }
            a.lengths = {static_cast<int32_t>(total)};
        }
        CountValues(at, total);
        const auto count = static_cast<uint32_t>(total);
        if (a.element.kind == BinaryType::Primitive) {
            // Every primitive takes at least one byte, most a fixed number: check before allocating.
            const size_t each = std::max<size_t>(1, FixedSize(a.element.primitive));
            in_.Need(each * count, "the array's " + std::to_string(count) + " elements");
            a.elements.reserve(count);
            for (uint32_t i = 0; i < count; ++i) a.elements.push_back(in_.Primitive(a.element.primitive));
            return NewNode(at, id, inlined, std::move(a));
        }
        a.elements.reserve(std::min<size_t>(count, in_.Remaining()));
        const Ref ref = NewNode(at, id, inlined, std::move(a));
        if (count > 0) frames_.push_back({ref.node, 0, count});
        return ref;
    }

    // Reads the next member or element of the innermost open object or array.
    void Step() {
        const size_t fi = frames_.size() - 1;
        const Frame f = frames_[fi];
        if (f.next == f.count) {
            frames_.pop_back();
            return;
        }
        Node& node = doc_.nodes[f.node];
        if (ClassRecord* c = node.Class()) {
            const BinaryType kind = c->typed ? c->members[f.next].type.kind : BinaryType::Object;
            const PrimitiveType primitive =
                c->typed ? c->members[f.next].type.primitive : PrimitiveType::None;
            frames_[fi].next = f.next + 1;
            Item item = ReadItem(kind, primitive, 0);
            // ReadItem may have added nodes: look the object up again.
            Member& m = doc_.nodes[f.node].Class()->members[f.next];
            m.value = std::move(item.value);
            if (item.refId != 0)
                fixups_.push_back({f.node, f.next, item.refId, item.refOffset, kind == BinaryType::String});
        } else {
            const BinaryType kind = node.Array()->element.kind;
            Item item = ReadItem(kind, node.Array()->element.primitive, f.count - f.next);
            frames_[fi].next = f.next + item.repeat;
            std::vector<Value>& elements = doc_.nodes[f.node].Array()->elements;
            if (item.refId != 0)
                fixups_.push_back({f.node, f.next, item.refId, item.refOffset, kind == BinaryType::String});
            elements.insert(elements.end(), item.repeat, item.value);
        }
    }

    // One value of a member or element slot. `arraySlotsLeft` is 0 for a member (no null runs there).
    Item ReadItem(BinaryType kind, PrimitiveType primitive, uint32_t arraySlotsLeft) {
        if (kind == BinaryType::Primitive) return Item{in_.Primitive(primitive)};
        for (;;) {
            const size_t at = in_.Offset();
            const RecordType t = ReadRecordType("a value record");
            if (t == RecordType::BinaryLibrary) {
                ReadLibrary();
                continue;
            }
            const bool stringSlot = kind == BinaryType::String;
            switch (t) {
                case RecordType::ObjectNull:
                    return Item{Null{}};
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    if (arraySlotsLeft == 0) in_.Fail(at, std::string(Name(t)) + " outside an array");
                    const uint32_t n = t == RecordType::ObjectNullMultiple256 ? in_.U8("a null count")
                                                                              : ReadCount("a null count", 0);
                    if (n == 0 || n > arraySlotsLeft)
                        in_.Fail(at, std::to_string(n) + " nulls where the array has " +
                                         std::to_string(arraySlotsLeft) + " elements left");
                    return Item{Null{}, n};
                }
                case RecordType::MemberReference: {
                    const int32_t id = in_.I32("a referenced id");
                    if (id == 0) in_.Fail(at, "reference to object id 0");
                    return Item{Null{}, 1, id, at};
                }
                case RecordType::MemberPrimitiveTyped:
                    if (!stringSlot) return Item{in_.Primitive(ReadPrimitiveType(false))};
                    break;
                case RecordType::BinaryObjectString:
                    return Item{ReadObject(t, at, true)};
                default:
                    if (!stringSlot && (IsClassRecord(t) || IsArrayRecord(t)))
                        return Item{ReadObject(t, at, true)};
                    break;
            }
            in_.Fail(at, "expected " + std::string(stringSlot ? "a string" : "a value") + " record, found " +
                             std::string(Name(t)));
        }
    }

    std::string ReadStringWithCode(std::string_view what) {
        const size_t at = in_.Offset();
        const PrimitiveType p = ReadPrimitiveType(true);
        if (p != PrimitiveType::String) in_.Fail(at, "expected " + std::string(what) + " (a String value)");
        return in_.String(what);
    }

    std::vector<Value> ReadValuesWithCode() {
        const uint32_t n = ReadCount("the argument count", 1);
        CountValues(in_.Offset(), n);
        std::vector<Value> values;
        values.reserve(n);
        for (uint32_t i = 0; i < n; ++i) values.push_back(in_.Primitive(ReadPrimitiveType(true)));
        return values;
    }

    void ReadMessage(RecordType t, size_t at) {
        if (doc_.message || !doc_.nodes.empty() || !strings_.empty())
            in_.Fail(at, "a method message must follow the header directly");
        MethodMessage m;
        m.isReturn = t == RecordType::MethodReturn;
        const size_t flagsAt = in_.Offset();
        m.flags = in_.U32("the message flags");
        const auto single = [&](uint32_t group) { return std::popcount(m.flags & group) <= 1; };
        const bool callOnlyOk =
            m.isReturn || (m.flags & (MessageFlags::ReturnGroup | MessageFlags::ExceptionInArray)) == 0;
        if ((m.flags & ~MessageFlags::Known) || !single(MessageFlags::ArgsGroup) ||
            !single(MessageFlags::ContextGroup) || !single(MessageFlags::ReturnGroup) || !callOnlyOk)
            in_.Fail(
                flagsAt, "invalid message flags 0x" + [&] {
                    std::string s;
                    for (int shift = 28; shift >= 0; shift -= 4)
                        s += "0123456789ABCDEF"[(m.flags >> shift) & 15];
                    return s;
                }());
        if (m.isReturn) {
            if (m.flags & MessageFlags::ReturnValueInline)
                m.returnValue = in_.Primitive(ReadPrimitiveType(true));
        } else {
            m.methodName = ReadStringWithCode("the method name");
            m.typeName = ReadStringWithCode("the type name");
        }
        if (m.flags & MessageFlags::ContextInline) m.callContext = ReadStringWithCode("the call context");
        if (m.flags & MessageFlags::ArgsInline) m.args = ReadValuesWithCode();
        doc_.message = std::move(m);
    }

    Value Lookup(int32_t id, size_t offset, std::string_view what) {
        if (auto it = objects_.find(id); it != objects_.end()) return Ref{it->second};
        if (auto it = strings_.find(id); it != strings_.end()) return String{it->second, id};
        in_.Fail(offset, std::string(what) + " " + std::to_string(id));
    }

    void Resolve() {
        for (const Fixup& f : fixups_) {
            Value v = Lookup(f.id, f.offset, "reference to unknown object id");
            if (f.stringSlot && !v.Is<String>())
                in_.Fail(f.offset,
                         "a string member refers to object id " + std::to_string(f.id) + ", not a string");
            Node& node = doc_.nodes[f.node];
            if (ClassRecord* c = node.Class())
                c->members[f.slot].value = std::move(v);
            else
                node.Array()->elements[f.slot] = std::move(v);
        }
        if (rootId_ != 0) doc_.root = Lookup(rootId_, rootOffset_, "the root id names no object:");
    }

    ByteReader in_;
    ReadLimits limits_;
    Document doc_;
    std::vector<Frame> frames_;
    std::vector<Fixup> fixups_;
    std::unordered_map<int32_t, uint32_t> objects_;
    std::unordered_map<int32_t, std::string> strings_;
    std::unordered_map<int32_t, std::string> libraries_;
    std::unordered_map<int32_t, uint32_t> metadata_;
    size_t records_ = 0;
    size_t values_ = 0;
    int32_t rootId_ = 0;
    size_t rootOffset_ = 0;
};

}  // namespace

Document Reader::Read(std::span<const uint8_t> bytes, const ReadLimits& limits) {
    Decoder decoder(bytes, limits);
    decoder.Run(true);
    return decoder.Take();
}

Reader::Stream Reader::ReadStream(std::span<const uint8_t> bytes, const ReadLimits& limits) {
    Decoder decoder(bytes, limits);
    const size_t length = decoder.Run(false);
    return {decoder.Take(), length};
}

}  // namespace engine::nrbf
