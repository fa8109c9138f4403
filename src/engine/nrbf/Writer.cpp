#include "engine/nrbf/Writer.h"

#include <cstdlib>
#include <deque>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "engine/nrbf/ByteWriter.h"
#include "engine/nrbf/StandardTypes.h"

namespace engine::nrbf {

namespace {

[[noreturn]] void Invalid(const std::string& what) { throw std::invalid_argument(what); }

bool SameLayout(const ClassRecord& a, const ClassRecord& b) {
    if (a.typed != b.typed || a.members.size() != b.members.size()) return false;
    for (size_t i = 0; i < a.members.size(); ++i) {
        if (a.members[i].name != b.members[i].name) return false;
        if (a.typed && !(a.members[i].type == b.members[i].type)) return false;
    }
    return true;
}

void CheckPrimitive(const Value& v, PrimitiveType declared, const std::string& where) {
    if (v.Is<Null>() || v.Is<Ref>() || v.Is<String>() || v.Primitive() != declared)
        Invalid(where + " is declared " + std::string(Name(declared)) + " but holds " +
                std::string(v.KindName()));
}

Value Zero(PrimitiveType p) {
    switch (p) {
        case PrimitiveType::Boolean:
            return false;
        case PrimitiveType::Byte:
            return uint8_t{0};
        case PrimitiveType::SByte:
            return int8_t{0};
        case PrimitiveType::Int16:
            return int16_t{0};
        case PrimitiveType::UInt16:
            return uint16_t{0};
        case PrimitiveType::Int32:
            return int32_t{0};
        case PrimitiveType::UInt32:
            return uint32_t{0};
        case PrimitiveType::Int64:
            return int64_t{0};
        case PrimitiveType::UInt64:
            return uint64_t{0};
        case PrimitiveType::Single:
            return 0.0f;
        case PrimitiveType::Double:
            return 0.0;
        case PrimitiveType::Char:
            return Char{};
        case PrimitiveType::Decimal:
            return Decimal{"0"};
        case PrimitiveType::DateTime:
            return DateTime{};
        case PrimitiveType::TimeSpan:
            return TimeSpan{};
        default:
            Invalid("no default value for " + std::string(Name(p)));
    }
}

class Encoder {
public:
    explicit Encoder(const Document& doc) : doc_(doc), ids_(doc.nodes.size()), state_(doc.nodes.size(), 0) {
        int64_t maxId = 0;
        const auto see = [&](int32_t id) { maxId = std::max<int64_t>(maxId, std::llabs(id)); };
        const auto seeValue = [&](const Value& v) {
            if (const String* s = v.If<String>()) see(s->id);
        };
        for (size_t i = 0; i < doc.nodes.size(); ++i) {
            const Node& node = doc.nodes[i];
            ids_[i] = node.id;
            see(node.id);
            if (const ClassRecord* c = node.Class())
                for (const Member& m : c->members) seeValue(m.value);
            else
                for (const Value& v : node.Array()->elements) seeValue(v);
        }
        seeValue(doc.root);
        for (const Document::Library& lib : doc.libraries) {
            docLibraries_.emplace(lib.name, lib.id);
            see(lib.id);
        }
        nextId_ = maxId + 1;
    }

    std::vector<uint8_t> Run() {
        out_.U8(static_cast<uint8_t>(RecordType::SerializedStreamHeader));
        int32_t rootId = 0;
        const Ref* rootNode = doc_.root.If<Ref>();
        if (rootNode) {
            CheckRef(*rootNode);
            rootId = Assign(rootNode->node, true);
        } else if (const String* s = doc_.root.If<String>()) {
            rootId = s->id != 0 ? s->id : PeekId();
        } else if (!doc_.root.IsNull()) {
            Invalid("the root is a " + std::string(doc_.root.KindName()) + ", not an object");
        }
        out_.I32(rootId);
        out_.I32(doc_.headerId);
        out_.I32(1);
        out_.I32(0);
        if (doc_.message) WriteMessage(*doc_.message);
        if (rootNode)
            WriteNode(rootNode->node);
        else if (const String* s = doc_.root.If<String>())
            WriteString(*s);
        size_t unreached = 0;
        for (;;) {
            if (!queue_.empty()) {
                const uint32_t n = queue_.front();
                queue_.pop_front();
                WriteNode(n);
                continue;
            }
            // Objects nothing references still belong to the stream.
            while (unreached < state_.size() && state_[unreached] != 0) ++unreached;
            if (unreached == state_.size()) break;
            Assign(static_cast<uint32_t>(unreached), true);
            WriteNode(static_cast<uint32_t>(unreached));
        }
        out_.U8(static_cast<uint8_t>(RecordType::MessageEnd));
        return std::move(out_.bytes());
    }

private:
    struct Frame {
        uint32_t node;
        uint32_t next;
    };
    struct Metadata {
        int32_t id;
        const ClassRecord* layout;
    };

    void CheckRef(Ref r) const {
        if (r.node >= doc_.nodes.size())
            Invalid("reference to node " + std::to_string(r.node) + " of " +
                    std::to_string(doc_.nodes.size()));
    }

    // Ids for what was built in memory continue after the largest id the document already uses.
    int32_t PeekId() const {
        if (nextId_ > 0x7FFFFFFF) Invalid("object ids exhausted");
        return static_cast<int32_t>(nextId_);
    }
    int32_t FreshId() {
        const int32_t id = PeekId();
        ++nextId_;
        return id;
    }

    int32_t Assign(uint32_t n, bool positive) {
        if (ids_[n] == 0) {
            const int32_t id = FreshId();
            ids_[n] = doc_.nodes[n].inlined && !positive ? -id : id;
        }
        state_[n] = 1;
        return ids_[n];
    }

    void EnsureLibrary(const std::string& name) {
        // Nearly every record names the same one or two libraries: skip the hash for a repeat.
        if (name.empty() || name == lastLibrary_ || libraryIds_.count(name)) return;
        lastLibrary_ = name;
        auto it = docLibraries_.find(name);
        const int32_t id = it != docLibraries_.end() ? it->second : FreshId();
        libraryIds_.emplace(name, id);
        out_.U8(static_cast<uint8_t>(RecordType::BinaryLibrary));
        out_.I32(id);
        out_.String(name);
    }

    void WriteTypeInfo(const MemberType& t) {
        switch (t.kind) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                out_.U8(static_cast<uint8_t>(t.primitive));
                break;
            case BinaryType::SystemClass:
                out_.String(t.className);
                break;
            case BinaryType::Class:
                out_.String(t.className);
                out_.I32(libraryIds_.at(t.library));
                break;
            default:
                break;
        }
    }

    void WriteNode(uint32_t n) {
        WriteHeader(n);
        while (!frames_.empty()) Step();
    }

    // The record of node n up to its first value; its values are left to Step().
    void WriteHeader(uint32_t n) {
        state_[n] = 2;
        const Node& node = doc_.nodes[n];
        const int32_t id = ids_[n];
        if (const ClassRecord* c = node.Class()) {
            EnsureLibrary(c->library);
            for (const Member& m : c->members) {
                if (c->typed && m.type.kind == BinaryType::Class) EnsureLibrary(m.type.library);
                if (const Ref* r = m.value.If<Ref>()) {
                    CheckRef(*r);
                    if (const ClassRecord* target = doc_.nodes[r->node].Class())
                        EnsureLibrary(target->library);
                }
            }
            const Metadata* meta = nullptr;
            for (auto [it, end] = metadata_.equal_range(c->name); it != end && !meta; ++it)
                if (it->second.layout->library == c->library) meta = &it->second;
            if (meta && SameLayout(*meta->layout, *c)) {
                out_.U8(static_cast<uint8_t>(RecordType::ClassWithId));
                out_.I32(id);
                out_.I32(meta->id);
            } else {
                const bool system = c->IsSystem();
                const RecordType t =
                    c->typed ? (system ? RecordType::SystemClassWithMembersAndTypes
                                       : RecordType::ClassWithMembersAndTypes)
                             : (system ? RecordType::SystemClassWithMembers : RecordType::ClassWithMembers);
                out_.U8(static_cast<uint8_t>(t));
                out_.I32(id);
                out_.String(c->name);
                out_.I32(static_cast<int32_t>(c->members.size()));
                for (const Member& m : c->members) out_.String(m.name);
                if (c->typed) {
                    for (const Member& m : c->members) out_.U8(static_cast<uint8_t>(m.type.kind));
                    for (const Member& m : c->members) WriteTypeInfo(m.type);
                }
                if (!system) out_.I32(libraryIds_.at(c->library));
                if (!meta) metadata_.emplace(c->name, Metadata{id, c});
            }
            if (!c->members.empty()) frames_.push_back({n, 0});
            return;
        }
        const ArrayRecord& a = *node.Array();
        if (a.element.kind == BinaryType::Class) EnsureLibrary(a.element.library);
        uint64_t total = a.lengths.empty() ? 0 : 1;
        for (int32_t len : a.lengths) total *= static_cast<uint64_t>(std::max(len, 0));
        if (total != a.elements.size())
            Invalid("array of " + std::to_string(a.elements.size()) + " elements declares " +
                    std::to_string(total));
        switch (a.form) {
            case ArrayRecord::Form::SinglePrimitive:
            case ArrayRecord::Form::SingleObject:
            case ArrayRecord::Form::SingleString: {
                const RecordType t =
                    a.form == ArrayRecord::Form::SinglePrimitive ? RecordType::ArraySinglePrimitive
                    : a.form == ArrayRecord::Form::SingleObject  ? RecordType::ArraySingleObject
                                                                 : RecordType::ArraySingleString;
                const BinaryType expected = a.form == ArrayRecord::Form::SinglePrimitive
                                                ? BinaryType::Primitive
                                            : a.form == ArrayRecord::Form::SingleObject ? BinaryType::Object
                                                                                        : BinaryType::String;
                if (a.element.kind != expected || a.lengths.size() != 1)
                    Invalid(std::string(Name(t)) + " with elements of " + std::string(Name(a.element.kind)));
                out_.U8(static_cast<uint8_t>(t));
                out_.I32(id);
                out_.I32(a.lengths[0]);
                if (t == RecordType::ArraySinglePrimitive) out_.U8(static_cast<uint8_t>(a.element.primitive));
                break;
            }
            case ArrayRecord::Form::Binary: {
                const bool offset = a.shape >= BinaryArrayType::SingleOffset;
                if (a.lengths.empty() || a.lowerBounds.size() != (offset ? a.lengths.size() : 0))
                    Invalid("BinaryArray with " + std::to_string(a.lengths.size()) + " lengths and " +
                            std::to_string(a.lowerBounds.size()) + " lower bounds");
                out_.U8(static_cast<uint8_t>(RecordType::BinaryArray));
                out_.I32(id);
                out_.U8(static_cast<uint8_t>(a.shape));
                out_.I32(static_cast<int32_t>(a.lengths.size()));
                for (int32_t len : a.lengths) out_.I32(len);
                for (int32_t b : a.lowerBounds) out_.I32(b);
                out_.U8(static_cast<uint8_t>(a.element.kind));
                WriteTypeInfo(a.element);
                break;
            }
        }
        if (a.element.kind == BinaryType::Primitive) {
            for (const Value& v : a.elements) {
                CheckPrimitive(v, a.element.primitive, "an array element");
                out_.Primitive(v);
            }
        } else if (!a.elements.empty()) {
            frames_.push_back({n, 0});
        }
    }

    void Step() {
        const size_t fi = frames_.size() - 1;
        const Frame f = frames_[fi];
        const Node& node = doc_.nodes[f.node];
        if (const ClassRecord* c = node.Class()) {
            if (f.next == c->members.size()) {
                frames_.pop_back();
                return;
            }
            frames_[fi].next = f.next + 1;
            const Member& m = c->members[f.next];
            WriteSlot(c->typed ? m.type : MemberType::Object(), m.value,
                      [&] { return c->name + "." + m.name; });
            return;
        }
        const ArrayRecord& a = *node.Array();
        if (f.next == a.elements.size()) {
            frames_.pop_back();
            return;
        }
        uint32_t run = 0;
        while (f.next + run < a.elements.size() && a.elements[f.next + run].IsNull()) ++run;
        if (run > 0) {
            frames_[fi].next = f.next + run;
            if (run == 1) {
                out_.U8(static_cast<uint8_t>(RecordType::ObjectNull));
            } else if (run < 256) {
                out_.U8(static_cast<uint8_t>(RecordType::ObjectNullMultiple256));
                out_.U8(static_cast<uint8_t>(run));
            } else {
                out_.U8(static_cast<uint8_t>(RecordType::ObjectNullMultiple));
                out_.I32(static_cast<int32_t>(run));
            }
            return;
        }
        frames_[fi].next = f.next + 1;
        WriteSlot(a.element, a.elements[f.next], [] { return std::string("an array element"); });
    }

    template <class Where>
    void WriteSlot(const MemberType& declared, const Value& v, Where where) {
        if (declared.kind == BinaryType::Primitive) {
            CheckPrimitive(v, declared.primitive, where());
            out_.Primitive(v);
            return;
        }
        if (v.IsNull()) {
            out_.U8(static_cast<uint8_t>(RecordType::ObjectNull));
        } else if (const String* s = v.If<String>()) {
            WriteString(*s);
        } else if (const Ref* r = v.If<Ref>()) {
            CheckRef(*r);
            if (declared.kind == BinaryType::String)
                Invalid(where() + " is declared String but holds a reference");
            const uint32_t n = r->node;
            if (state_[n] != 0) {
                WriteReference(ids_[n]);
            } else if (doc_.nodes[n].inlined) {
                Assign(n, false);
                WriteHeader(n);  // its values follow through Step(), before the rest of this record's
            } else {
                WriteReference(Assign(n, false));
                queue_.push_back(n);
            }
        } else {
            if (declared.kind == BinaryType::String)
                Invalid(where() + " is declared String but holds " + std::string(v.KindName()));
            out_.U8(static_cast<uint8_t>(RecordType::MemberPrimitiveTyped));
            out_.U8(static_cast<uint8_t>(v.Primitive()));
            out_.Primitive(v);
        }
    }

    void WriteReference(int32_t id) {
        out_.U8(static_cast<uint8_t>(RecordType::MemberReference));
        out_.I32(id);
    }

    void WriteString(const String& s) {
        int32_t id = s.id;
        if (id == 0) {
            auto [it, fresh] = freshStrings_.emplace(s.text, PeekId());
            if (!fresh) return WriteReference(it->second);
            id = FreshId();
        } else if (!writtenStrings_.insert(id).second) {
            return WriteReference(id);
        }
        out_.U8(static_cast<uint8_t>(RecordType::BinaryObjectString));
        out_.I32(id);
        out_.String(s.text);
    }

    void WriteValueWithCode(const Value& v) {
        if (v.Is<Ref>()) Invalid("a method message value cannot be a reference");
        out_.U8(static_cast<uint8_t>(v.IsNull() ? PrimitiveType::Null : v.Primitive()));
        out_.Primitive(v);
    }

    void WriteStringWithCode(const std::string& s) {
        out_.U8(static_cast<uint8_t>(PrimitiveType::String));
        out_.String(s);
    }

    void WriteMessage(const MethodMessage& m) {
        out_.U8(static_cast<uint8_t>(m.isReturn ? RecordType::MethodReturn : RecordType::MethodCall));
        out_.I32(static_cast<int32_t>(m.flags));
        if (m.isReturn) {
            if (m.flags & MessageFlags::ReturnValueInline)
                WriteValueWithCode(m.returnValue.value_or(Value{}));
        } else {
            WriteStringWithCode(m.methodName);
            WriteStringWithCode(m.typeName);
        }
        if (m.flags & MessageFlags::ContextInline) WriteStringWithCode(m.callContext.value_or(""));
        if (m.flags & MessageFlags::ArgsInline) {
            out_.I32(static_cast<int32_t>(m.args.size()));
            for (const Value& v : m.args) WriteValueWithCode(v);
        }
    }

    const Document& doc_;
    ByteWriter out_;
    std::vector<int32_t> ids_;
    std::vector<uint8_t> state_;  // 0 not reached, 1 numbered (queued or being written), 2 written
    std::deque<uint32_t> queue_;
    std::vector<Frame> frames_;
    int64_t nextId_ = 1;
    std::unordered_map<std::string, int32_t> docLibraries_;
    std::unordered_map<std::string, int32_t> libraryIds_;
    // The first record of each class (by name and library) carries the layout later ones refer to.
    std::unordered_multimap<std::string_view, Metadata> metadata_;
    std::string lastLibrary_;
    std::unordered_map<std::string, int32_t> freshStrings_;
    std::unordered_set<int32_t> writtenStrings_;
};

ClassType MakeType(std::string name, std::string_view library, std::vector<Field> fields, bool valueType,
                   bool isEnum) {
    ClassType t;
    static_cast<TypeRef&>(t) = TypeRef::Named(std::move(name), library, valueType, isEnum);
    t.fields = std::move(fields);
    return t;
}

}  // namespace

ClassType Writer::Class(std::string name, std::string_view library, std::vector<Field> fields) {
    return MakeType(std::move(name), library, std::move(fields), false, false);
}

ClassType Writer::Struct(std::string name, std::string_view library, std::vector<Field> fields) {
    return MakeType(std::move(name), library, std::move(fields), true, false);
}

ClassType Writer::Enum(std::string name, std::string_view library) {
    return MakeType(std::move(name), library, {{"value__", TypeRef::Int32()}}, true, true);
}

Value Writer::New(const ClassType& type, std::vector<Value> values) {
    if (values.size() != type.fields.size())
        Invalid(type.name + " has " + std::to_string(type.fields.size()) + " members, given " +
                std::to_string(values.size()) + " values");
    ClassRecord c{type.name, type.library, true, {}};
    c.members.reserve(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        const Field& f = type.fields[i];
        if (f.type.kind == BinaryType::Primitive)
            CheckPrimitive(values[i], f.type.primitive, type.name + "." + f.name);
        c.members.push_back({f.name, f.type, std::move(values[i])});
    }
    return doc_.Add(Node{0, type.isValueType, std::move(c)});
}

Value Writer::EnumValue(const ClassType& type, int32_t value) { return New(type, {value}); }

Value Writer::Array(const TypeRef& element, std::vector<Value> items) {
    ArrayRecord a;
    a.element = element.member;
    switch (element.member.kind) {
        case BinaryType::Primitive:
            a.form = ArrayRecord::Form::SinglePrimitive;
            break;
        case BinaryType::String:
            a.form = ArrayRecord::Form::SingleString;
            break;
        case BinaryType::Object:
            a.form = ArrayRecord::Form::SingleObject;
            break;
        default:
            a.form = ArrayRecord::Form::Binary;
            break;
    }
    if (items.size() > 0x7FFFFFFF) Invalid("array too long");
    a.lengths = {static_cast<int32_t>(items.size())};
    a.elements = std::move(items);
    return doc_.Add(Node{0, false, std::move(a)});
}

Value Writer::List(const TypeRef& element, std::vector<Value> items, ListShape shape) {
    const auto size = static_cast<int32_t>(items.size());
    const int32_t capacity = shape.capacity >= 0 ? shape.capacity : StandardTypes::ListCapacity(items.size());
    if (capacity < size)
        Invalid("list capacity " + std::to_string(capacity) + " below its " + std::to_string(size) +
                " items");
    Value array;
    if (capacity == 0) {
        auto [it, fresh] = shared_.emplace("[]" + element.QualifiedName(), Value{});
        if (fresh) it->second = Array(element, {});
        array = it->second;
    } else {
        items.reserve(static_cast<size_t>(capacity));
        for (int32_t i = size; i < capacity; ++i) {
            if (element.member.kind == BinaryType::Primitive)
                items.push_back(Zero(element.member.primitive));
            else if (element.isEnum)
                items.push_back(EnumValue(Enum(element.name, element.library), 0));
            else if (element.isValueType)
                Invalid("a list of " + element.name + " needs its capacity equal to its count");
            else
                items.emplace_back();
        }
        array = Array(element, std::move(items));
    }
    const TypeRef list = StandardTypes::List(element);
    ClassRecord c{list.name, "", true, {}};
    c.members = {
        {"_items", element.ArrayMember(), array},
        {"_size", MemberType::Primitive(PrimitiveType::Int32), size},
        {"_version", MemberType::Primitive(PrimitiveType::Int32), shape.version >= 0 ? shape.version : size}};
    return doc_.Add(Node{0, false, std::move(c)});
}

Value Writer::Dictionary(const TypeRef& key, const TypeRef& value,
                         const std::vector<std::pair<Value, Value>>& entries, DictionaryShape shape) {
    const TypeRef comparer = StandardTypes::Comparer(key);
    // EqualityComparer<T>.Default is one object: dictionaries of one key type share it.
    auto [cmp, fresh] = shared_.emplace("comparer " + comparer.name, Value{});
    if (fresh) cmp->second = doc_.Add(Node{0, false, ClassRecord{comparer.name, "", true, {}}});
    const int32_t hashSize = shape.hashSize >= 0 ? shape.hashSize : StandardTypes::HashSize(entries.size());
    const auto version = shape.version >= 0 ? shape.version : static_cast<int32_t>(entries.size());
    const TypeRef dictionary = StandardTypes::Dictionary(key, value);
    ClassRecord c{dictionary.name, "", true, {}};
    c.members = {{"Version", MemberType::Primitive(PrimitiveType::Int32), version},
                 {"Comparer", comparer.member, cmp->second},
                 {"HashSize", MemberType::Primitive(PrimitiveType::Int32), hashSize}};
    if (hashSize != 0) {
        const ClassType pair =
            MakeType(StandardTypes::KeyValuePair(key, value).name, StandardTypes::CoreLibrary,
                     {{"key", key}, {"value", value}}, true, false);
        std::vector<Value> pairs;
        pairs.reserve(entries.size());
        for (const auto& [k, v] : entries) pairs.push_back(New(pair, {k, v}));
        c.members.push_back({"KeyValuePairs", pair.ArrayMember(), Array(pair, std::move(pairs))});
    } else if (!entries.empty()) {
        Invalid("a dictionary with entries needs a HashSize");
    }
    return doc_.Add(Node{0, false, std::move(c)});
}

std::vector<uint8_t> Writer::Finish(Value root) {
    doc_.root = std::move(root);
    return Write(doc_);
}

std::vector<uint8_t> Writer::Write(const Document& doc) { return Encoder(doc).Run(); }

}  // namespace engine::nrbf
