/*
 * Turns an engine::nrbf Document into ordered JSON and back. Printer walks values from the root,
 * prints inlined records in place up to a fixed depth, writes other links as {"$ref": n}, and
 * lists the records still unprinted at the end. Parser first indexes records by node number and
 * notes each class's member types, then sizes the node table, and only then builds values, so a
 * reference may point forward. Both sides share the tag spellings, the type text and the class
 * keys, so a change to one needs the matching change in the other.
 */
#include "NrbfJson.h"

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/nrbf/Enums.h"

namespace {
using nlohmann::ordered_json;
using namespace engine::nrbf;

// A record at depth 6 prints its own inlined values as $ref, and Printer::Rest lists those
// separately. This must stay below kMaxParseDepth, or printed output could be refused on reading.
constexpr int kInlineDepth = 6;
// Hand-edited input may nest inline records deeper than the printer does; this bounds the walk.
constexpr int kMaxParseDepth = 64;

// Being noreturn, it can end a function that returns a value without a dummy return after it.
[[noreturn]] void Bad(const std::string& what) { throw std::runtime_error(what); }

// JSON has no literal for these three values, so they become strings that Parser::Number reads
// back. A float widens to double exactly: 0.1f prints as 0.10000000149011612, and narrowing that
// gives the same float again.
template <class F>
ordered_json Real(F f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    return f;
}

// One UTF-16 code unit as UTF-8; a lone surrogate has no UTF-8 form and is written as \uXXXX text.
std::string Utf8(char16_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // Five high bits, then six low ones: U+00E9 becomes C3 A9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c >= 0xD800 && c <= 0xDFFF) {
        // The text is six characters, a backslash, a u and four hex digits, which is the length
        // Utf16 recognises it by.
        char text[8];
        std::snprintf(text, sizeof text, "\\u%04X", static_cast<unsigned>(c));
        out = text;
    } else {
        // Four, six and six bits: U+20AC becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// The inverse of Utf8, choosing the form by byte length. An empty string, several characters, or a
// four-byte sequence, which would need two UTF-16 units, ends in the error.
char16_t Utf16(const std::string& s) {
    // Plain char may be signed; without the cast the byte C3 would be negative and pass the test
    // for values under 0x80.
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    if (s.size() == 6 && s.starts_with("\\u"))
        return static_cast<char16_t>(std::stoul(s.substr(2), nullptr, 16));
    if (s.size() == 1 && b(0) < 0x80) return b(0);
    // C3 A9 gives 3 << 6 | 0x29, which is 0xE9.
    if (s.size() == 2 && (b(0) & 0xE0) == 0xC0)
        return static_cast<char16_t>((b(0) & 0x1F) << 6 | (b(1) & 0x3F));
    if (s.size() == 3 && (b(0) & 0xF0) == 0xE0)
        return static_cast<char16_t>((b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F));
    Bad("\"" + s + "\" is not one UTF-16 character");
}

// Searches the enum's numeric values from 0 to last, inclusive, using the same Name() that printed
// the text, so no second table is needed. The match is exact, including case.
template <class Enum>
Enum ParseName(std::string_view text, int last, std::string_view what) {
    for (int i = 0; i <= last; ++i)
        if (Name(static_cast<Enum>(i)) == text) return static_cast<Enum>(i);
    Bad("unknown " + std::string(what) + " \"" + std::string(text) + "\"");
}

// The only table of these spellings: ParseForm searches it backwards, so a new form needs a case
// here and an entry in that function's list. The return after the switch covers a value outside
// the enum.
std::string_view FormName(ArrayRecord::Form form) {
    switch (form) {
        case ArrayRecord::Form::SinglePrimitive:
            return "ArraySinglePrimitive";
        case ArrayRecord::Form::SingleObject:
            return "ArraySingleObject";
        case ArrayRecord::Form::SingleString:
            return "ArraySingleString";
        case ArrayRecord::Form::Binary:
            return "BinaryArray";
    }
    return "BinaryArray";
}

ArrayRecord::Form ParseForm(const std::string& name) {
    for (auto form : {ArrayRecord::Form::SinglePrimitive, ArrayRecord::Form::SingleObject,
                      ArrayRecord::Form::SingleString, ArrayRecord::Form::Binary})
        if (FormName(form) == name) return form;
    Bad("unknown array record \"" + name + "\"");
}

// A primitive tagged with its type, where nothing declared says which it is.
ordered_json Boxed(const Value& value) {
    // An Int32 of 5 becomes {"$Int32": 5}. The tag is the type's Name() behind a dollar sign,
    // which Parser::ValueOf strips and looks up again.
    const PrimitiveType p = value.Primitive();
    const std::string tag = "$" + std::string(Name(p));
    return std::visit(
        [&](const auto& v) -> ordered_json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
                return {{tag, Real(v)}};
            else if constexpr (std::is_same_v<T, uint8_t> || std::is_same_v<T, int8_t>)
                return {{tag, static_cast<int>(v)}};
            else if constexpr (std::is_arithmetic_v<T>)
                return {{tag, v}};
            else
                return nullptr;  // not reached: the other kinds print by Plain
        },
        value.data());
}

// Numbers and booleans come out bare, which is enough where the declared type names the primitive.
// The other kinds carry their own tag. The tag must stay the first key, with "kind" or "id" after
// it, because the parser takes the first key of an object in an undeclared slot as its type.
ordered_json Plain(const Value& value) {
    return std::visit(
        [](const auto& v) -> ordered_json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Null>)
                return nullptr;
            else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
                return Real(v);
            else if constexpr (std::is_same_v<T, Char>)
                return {{"$char", Utf8(v.code)}};
            else if constexpr (std::is_same_v<T, Decimal>)
                return {{"$decimal", v.text}};
            else if constexpr (std::is_same_v<T, DateTime>)
                return {{"$dateTime", v.ticks}, {"kind", v.kind}};
            else if constexpr (std::is_same_v<T, TimeSpan>)
                return {{"$timeSpan", v.ticks}};
            else if constexpr (std::is_same_v<T, String>)
                return {{"$string", v.text}, {"id", v.id}};
            else if constexpr (std::is_same_v<T, Ref>)
                return {{"$ref", v.node}};
            else if constexpr (std::is_same_v<T, uint8_t> || std::is_same_v<T, int8_t>)
                return static_cast<int>(v);
            else
                return v;
        },
        value.data());
}

// False for the kinds that Plain already makes recognisable, leaving numbers and booleans. It must
// agree with Boxed, whose last branch returns null for whatever has no arithmetic type.
bool NeedsTag(const Value& v) {
    return !(v.Is<Null>() || v.Is<Ref>() || v.Is<String>() || v.Is<Char>() || v.Is<Decimal>() ||
             v.Is<DateTime>() || v.Is<TimeSpan>());
}

// Prints each record once, tracked by printed_. Ask for the root and message values first and call
// Rest last, since Rest treats whatever is unmarked as still to be printed. It keeps a reference
// to the document, which must outlive it.
class Printer {
public:
    explicit Printer(const Document& doc) : doc_(doc), printed_(doc.nodes.size(), false) {
        // If two libraries share a name, the first id is kept.
        for (const Document::Library& lib : doc.libraries) libraryIds_.emplace(lib.name, lib.id);
    }

    // `boxed`: the slot's declared type does not say which primitive a value is.
    ordered_json ValueOf(const Value& value, bool boxed, int depth = 0) {
        // A record is printed in place only if it exists, is marked inlined, has not been printed
        // and lies within the depth limit. A second link to the same record therefore becomes a
        // $ref, which keeps its node number unique in the output.
        if (const Ref* ref = value.If<Ref>()) {
            if (ref->node < doc_.nodes.size() && doc_.nodes[ref->node].inlined && !printed_[ref->node] &&
                depth < kInlineDepth)
                return RecordOf(ref->node, depth + 1);
            return {{"$ref", ref->node}};
        }
        return boxed && NeedsTag(value) ? Boxed(value) : Plain(value);
    }

    // Writes the kind, a space, then the details; Parser::Type splits at the first space. A class
    // Foo from the library with id 2 ends in "Foo (library 2)".
    std::string TypeName(const MemberType& type) const {
        std::string name(Name(type.kind));
        if (type.kind == BinaryType::Primitive || type.kind == BinaryType::PrimitiveArray)
            name += " " + std::string(Name(type.primitive));
        if (!type.className.empty()) name += " " + type.className;
        if (type.kind == BinaryType::Class) {
            // A library absent from the document's list has no id, so its name is written instead,
            // and Type takes that text back as it stands.
            const auto it = libraryIds_.find(type.library);
            name +=
                " (library " + (it != libraryIds_.end() ? std::to_string(it->second) : type.library) + ")";
        }
        return name;
    }

    ordered_json RecordOf(std::uint32_t n, int depth = 0) {
        // Marked before the members are walked, so a record that leads back to itself meets a $ref
        // instead of being printed again inside itself.
        printed_[n] = true;
        const Node& node = doc_.nodes[n];
        ordered_json out;
        out["node"] = n;
        out["id"] = node.id;
        // Needed only in the flat list. For a record nested in another's members or elements, the
        // parser infers it from the nesting.
        if (node.inlined && depth == 0) out["inlined"] = true;
        if (const ClassRecord* c = node.Class()) {
            out["class"] = c->name;
            out["library"] = c->library;
            // Written only when false, since the parser takes a missing key as true.
            if (!c->typed) out["typed"] = false;
            ordered_json members = ordered_json::object();
            ordered_json types = ordered_json::object();
            std::vector<MemberType> declared;
            for (const Member& m : c->members) {
                // A hostile stream may repeat a member name; keep every value.
                std::string key = m.name;
                // Three members named X get the keys "X", "X #2" and "X #3". The types object uses
                // the same keys.
                for (int k = 2; members.contains(key); ++k) key = m.name + " #" + std::to_string(k);
                // Only a slot declared as a primitive may hold a bare number. An Object slot, or
                // any slot of an untyped class, needs the tag to keep an Int32 apart from an
                // Int64.
                const bool boxed = !c->typed || m.type.kind != BinaryType::Primitive;
                members[key] = ValueOf(m.value, boxed, depth);
                if (c->typed) types[key] = TypeName(m.type);
                declared.push_back(m.type);
            }
            out["members"] = std::move(members);
            // The member types belong to the class: shown with its first record, and again only
            // where a record declares them otherwise.
            if (c->typed) {
                // The newline joins name and library into one key, built the same way in Parser.
                // Later records are compared with the first declaration, not the latest. Nested
                // records were printed in the loop above, so an inner record of the same class may
                // be the one that shows the types.
                const auto [it, first] = typesShown_.emplace(c->name + "\n" + c->library, declared);
                if (first || it->second != declared) out["types"] = std::move(types);
            }
            return out;
        }
        // A node that is not a class record is taken to be an array; the dereference relies on
        // that.
        const ArrayRecord& a = *node.Array();
        out["array"] = FormName(a.form);
        // Only the Binary form prints a shape. The parser reads a missing one as 0.
        if (a.form == ArrayRecord::Form::Binary) out["shape"] = static_cast<int>(a.shape);
        out["element"] = TypeName(a.element);
        out["lengths"] = a.lengths;
        if (!a.lowerBounds.empty()) out["lowerBounds"] = a.lowerBounds;
        ordered_json elements = ordered_json::array();
        const bool boxed = a.element.kind != BinaryType::Primitive;
        for (const Value& v : a.elements) elements.push_back(ValueOf(v, boxed, depth));
        out["elements"] = std::move(elements);
        return out;
    }

    // Every record not printed inside another, in stream order.
    ordered_json Rest() {
        // Two passes are needed because an inlined record can have a lower number than its owner.
        // A single pass would list it flat before the owner could print it in place. The second
        // pass tests printed_ again at each step, since one leftover record may print others
        // inside itself.
        ordered_json records = ordered_json::array();
        for (std::uint32_t n = 0; n < doc_.nodes.size(); ++n)
            if (!printed_[n] && !doc_.nodes[n].inlined) records.push_back(RecordOf(n));
        // Value types that nothing printed in place (referenced from too deep, or not at all).
        for (std::uint32_t n = 0; n < doc_.nodes.size(); ++n)
            if (!printed_[n]) records.push_back(RecordOf(n));
        return records;
    }

private:
    const Document& doc_;
    // Indexed by node number.
    std::vector<bool> printed_;
    // The member types first printed for each class, by name and library.
    std::map<std::string, std::vector<MemberType>> typesShown_;
    std::map<std::string, std::int32_t> libraryIds_;
};

// The printed form back to a document.
class Parser {
public:
    // The order matters: library names before any type text is read, collection before the table
    // is sized, and the table before any value is built. The result is moved out at the end, so a
    // Parser serves for one run.
    Document Run(const ordered_json& json) {
        doc_.headerId = json.value("headerId", -1);
        for (const auto& lib : json.at("libraries")) {
            doc_.libraries.push_back({lib.at("id").get<std::int32_t>(), lib.at("name").get<std::string>()});
            libraryNames_[doc_.libraries.back().id] = doc_.libraries.back().name;
        }
        Collect(json.at("root"), 0);
        for (const auto& r : json.at("records")) Collect(r, 0);
        if (json.contains("message"))
            for (const auto& v : json.at("message").value("args", ordered_json::array())) Collect(v, 0);
        // The highest node number plus one. Build and ValueOf check references against this size,
        // so it must be final before the first record is built.
        doc_.nodes.resize(records_.empty() ? 0 : records_.rbegin()->first + 1);
        for (const auto& [n, record] : records_) Build(n, *record.json, record.inlined);
        // Numbers 0, 1 and 3 make a table of 4, and the hole at 2 is reported here. References to
        // it pass the range check in ValueOf, which looks only at the table size.
        for (std::uint32_t n = 0; n < doc_.nodes.size(); ++n)
            if (!records_.count(n)) Bad("node " + std::to_string(n) + " is missing");
        doc_.root = ValueOf(json.at("root"), BinaryType::Object, PrimitiveType::None, "the root");
        if (json.contains("message")) doc_.message = Message(json.at("message"));
        return std::move(doc_);
    }

private:
    struct Found {
        const ordered_json* json;
        bool inlined;
    };

    // The "node" key is what sets a printed record apart from a {"$ref": n} link or a tagged
    // value.
    static bool IsRecord(const ordered_json& v) { return v.is_object() && v.contains("node"); }

    // Finds every record, printed in the flat list or inside another, and the member types of each
    // class.
    void Collect(const ordered_json& v, int depth) {
        if (depth > kMaxParseDepth) Bad("records nested deeper than " + std::to_string(kMaxParseDepth));
        if (!v.is_object() && !v.is_array()) return;
        if (IsRecord(v)) {
            const std::uint32_t n = v.at("node").get<std::uint32_t>();
            // The table is sized by the largest number, so one mistyped digit could otherwise ask
            // for a huge allocation.
            if (n > (1u << 24)) Bad("node " + std::to_string(n) + " is out of range");
            // Depth above 0 means the record sits in another's members or elements and is inlined
            // by position; in the flat list the printed mark decides. A failed insert means the
            // number is already taken.
            if (!records_.emplace(n, Found{&v, depth > 0 || v.value("inlined", false)}).second)
                Bad("node " + std::to_string(n) + " appears twice");
            // The first declaration found for a class is kept. Build uses it for records that
            // carry no types of their own.
            if (v.contains("types"))
                typesOf_.emplace(v.at("class").get<std::string>() + "\n" + v.value("library", ""),
                                 &v.at("types"));
            if (v.contains("members"))
                for (const auto& [key, member] : v.at("members").items()) Collect(member, depth + 1);
            if (v.contains("elements"))
                for (const auto& element : v.at("elements")) Collect(element, depth + 1);
            return;
        }
        // An object without a node number, such as a $ref or a tagged value, ends here with
        // nothing collected.
        if (v.is_array())
            for (const auto& e : v) Collect(e, depth);
    }

    // Reads the text made by Printer::TypeName. Without a space the whole text is the kind, and
    // the rest is empty.
    MemberType Type(const std::string& text) const {
        const auto space = text.find(' ');
        const std::string kind = text.substr(0, space);
        MemberType t;
        t.kind = ParseName<BinaryType>(kind, 7, "member type");
        std::string rest = space == std::string::npos ? "" : text.substr(space + 1);
        if (t.kind == BinaryType::Primitive || t.kind == BinaryType::PrimitiveArray) {
            t.primitive = ParseName<PrimitiveType>(rest, 18, "primitive type");
        } else if (t.kind == BinaryType::SystemClass) {
            t.className = rest;
        } else if (t.kind == BinaryType::Class) {
            // Searching from the end lets the class name itself contain the same words.
            const auto open = rest.rfind(" (library ");
            if (open == std::string::npos || !rest.ends_with(")")) Bad("\"" + text + "\" names no library");
            t.className = rest.substr(0, open);
            // The opening mark is 10 characters and the closing bracket 1. For "Foo (library 2)",
            // 15 long with the mark at 3, this takes 15 - 3 - 11 = 1 character from position 13,
            // the "2".
            const std::string library = rest.substr(open + 10, rest.size() - open - 11);
            try {
                // A number is looked up among the document's libraries. Text that is no number, or
                // an id not listed, throws and is kept as the library's name.
                t.library = libraryNames_.at(std::stoi(library));
            } catch (const std::exception&) {
                t.library = library;
            }
        }
        return t;
    }

    void Build(std::uint32_t n, const ordered_json& json, bool inlined) {
        // The reference stays valid because the node table is not resized while records are built.
        Node& node = doc_.nodes[n];
        node.id = json.value("id", 0);
        node.inlined = inlined;
        const std::string where = "node " + std::to_string(n);
        if (json.contains("class")) {
            ClassRecord c;
            c.name = json.at("class").get<std::string>();
            c.library = json.value("library", "");
            c.typed = json.value("typed", true);
            const ordered_json* types = json.contains("types") ? &json.at("types") : nullptr;
            // A record without its own types borrows those collected for its class. An untyped
            // class needs none.
            if (!types && c.typed) {
                const auto it = typesOf_.find(c.name + "\n" + c.library);
                if (it == typesOf_.end()) Bad(where + ": no member types for class " + c.name);
                types = it->second;
            }
            // ordered_json iterates in written order, and the members are stored in that order, so
            // moving them in the JSON moves them in the record.
            for (const auto& [key, value] : json.at("members").items()) {
                Member m;
                // The full key is the name unless its part before the last " #" matches an earlier
                // member. A name that merely ends in " #2", with no such earlier member, is kept
                // whole.
                m.name = key;
                // " #2" marks a repeated member name.
                if (const auto mark = key.rfind(" #"); mark != std::string::npos)
                    for (const Member& earlier : c.members)
                        if (earlier.name == key.substr(0, mark)) m.name = earlier.name;
                if (c.typed) {
                    // Looked up by the printed key, not by m.name, because "X" and "X #2" may have
                    // different types.
                    if (!types->contains(key)) Bad(where + ": no type for member " + key);
                    m.type = Type(types->at(key).get<std::string>());
                }
                // Members of an untyped class are read as Object, so a bare number there is
                // refused for want of a type.
                m.value = ValueOf(value, c.typed ? m.type.kind : BinaryType::Object, m.type.primitive,
                                  where + "." + key);
                c.members.push_back(std::move(m));
            }
            node.record = std::move(c);
            return;
        }
        ArrayRecord a;
        a.form = ParseForm(json.at("array").get<std::string>());
        a.shape = static_cast<BinaryArrayType>(json.value("shape", 0));
        a.element = Type(json.at("element").get<std::string>());
        a.lengths = json.at("lengths").get<std::vector<std::int32_t>>();
        a.lowerBounds = json.value("lowerBounds", std::vector<std::int32_t>{});
        // Elements follow the array's one declared type: bare values for a primitive array, tagged
        // ones for an Object array.
        for (const auto& e : json.at("elements"))
            a.elements.push_back(ValueOf(e, a.element.kind, a.element.primitive, where + " element"));
        node.record = std::move(a);
    }

    // The template type picks both the check and the kind of Value returned, so a number out of
    // range is an error and is not wrapped.
    template <class T>
    static Value Number(const ordered_json& v, const std::string& where) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!v.is_boolean()) Bad(where + ": expected true or false");
            return v.get<bool>();
        } else if constexpr (std::is_floating_point_v<T>) {
            // Any other string falls through to the number check and is refused there.
            if (v.is_string()) {
                const std::string s = v.get<std::string>();
                if (s == "NaN") return std::numeric_limits<T>::quiet_NaN();
                if (s == "Infinity") return std::numeric_limits<T>::infinity();
                if (s == "-Infinity") return -std::numeric_limits<T>::infinity();
            }
            if (!v.is_number()) Bad(where + ": expected a number");
            // Whole numbers are accepted for floating types, so a hand-typed 3 works where 3.0 was
            // printed.
            return static_cast<T>(v.get<double>());
        } else {
            // Works on how the JSON stores the number, so 5.0 is refused for an integer type.
            if (!v.is_number_integer()) Bad(where + ": expected a whole number");
            // The library keeps unsigned and signed integers apart, and each is compared within
            // its own range; a UInt64 above the Int64 maximum would otherwise be misread. For a
            // Byte, 255 fits, while 256 and -1 do not.
            const bool fits =
                v.is_number_unsigned()
                    ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())
                    : v.get<std::int64_t>() >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                          (v.get<std::int64_t>() < 0 ||
                           static_cast<std::uint64_t>(v.get<std::int64_t>()) <=
                               static_cast<std::uint64_t>(std::numeric_limits<T>::max()));
            if (!fits) Bad(where + ": " + v.dump() + " does not fit");
            // Both branches need one common type. A negative number wraps to unsigned and narrows
            // back to itself: -5 is 2^64 - 5 and then -5 again.
            return static_cast<T>(v.is_number_unsigned() ? v.get<std::uint64_t>()
                                                         : static_cast<std::uint64_t>(v.get<std::int64_t>()));
        }
    }

    static Value Primitive(const ordered_json& v, PrimitiveType p, const std::string& where) {
        switch (p) {
            case PrimitiveType::Boolean:
                return Number<bool>(v, where);
            case PrimitiveType::Byte:
                return Number<uint8_t>(v, where);
            case PrimitiveType::SByte:
                return Number<int8_t>(v, where);
            case PrimitiveType::Int16:
                return Number<int16_t>(v, where);
            case PrimitiveType::UInt16:
                return Number<uint16_t>(v, where);
            case PrimitiveType::Int32:
                return Number<int32_t>(v, where);
            case PrimitiveType::UInt32:
                return Number<uint32_t>(v, where);
            case PrimitiveType::Int64:
                return Number<int64_t>(v, where);
            case PrimitiveType::UInt64:
                return Number<uint64_t>(v, where);
            case PrimitiveType::Single:
                return Number<float>(v, where);
            case PrimitiveType::Double:
                return Number<double>(v, where);
            case PrimitiveType::Char:
                return Char{Utf16(v.at("$char").get<std::string>())};
            case PrimitiveType::Decimal:
                return Decimal{v.at("$decimal").get<std::string>()};
            case PrimitiveType::DateTime:
                return DateTime{v.at("$dateTime").get<std::int64_t>(), v.value("kind", std::uint8_t{0})};
            case PrimitiveType::TimeSpan:
                return TimeSpan{v.at("$timeSpan").get<std::int64_t>()};
            default:
                Bad(where + ": no value of type " + std::string(Name(p)));
        }
    }

    // The order of the tests decides the meaning. Null, records, references and tagged strings are
    // recognised in any slot; only then does the declared type count, and last the tag of an
    // undeclared value.
    Value ValueOf(const ordered_json& v, BinaryType kind, PrimitiveType primitive, const std::string& where) {
        if (v.is_null()) return Null{};
        // A nested record yields just a link here. Its content is built separately, from the index
        // made by Collect.
        if (IsRecord(v)) return Ref{v.at("node").get<std::uint32_t>()};
        if (v.is_object() && v.contains("$ref")) {
            const auto n = v.at("$ref").get<std::uint32_t>();
            if (n >= doc_.nodes.size())
                Bad(where + ": reference to node " + std::to_string(n) + ", which is missing");
            return Ref{n};
        }
        if (v.is_object() && v.contains("$string"))
            return String{v.at("$string").get<std::string>(), v.value("id", 0)};
        // Must come before the plain string test, or "NaN" in a slot declared as a floating type
        // would be taken as text.
        if (kind == BinaryType::Primitive) return Primitive(v, primitive, where);
        if (v.is_string()) return String{v.get<std::string>(), 0};  // a string typed in by hand
        if (v.is_object() && v.size() >= 1 && v.begin().key().starts_with("$")) {
            const std::string tag = v.begin().key().substr(1);
            // These four are printed with a small first letter, unlike the type names, so they are
            // mapped before the lookup.
            const std::string name = tag == "char"       ? "Char"
                                     : tag == "decimal"  ? "Decimal"
                                     : tag == "dateTime" ? "DateTime"
                                     : tag == "timeSpan" ? "TimeSpan"
                                                         : tag;
            // The limit is 16 here but 18 in Type: the last two names may stand in a declared type
            // but not as the tag of a value.
            const PrimitiveType p = ParseName<PrimitiveType>(name, 16, "primitive type");
            // {"$Int32": 5} passes on the 5, while a date passes on the whole object so that its
            // "kind" is still within reach.
            return Primitive(p == PrimitiveType::Char || p == PrimitiveType::Decimal ||
                                     p == PrimitiveType::DateTime || p == PrimitiveType::TimeSpan
                                 ? v
                                 : v.begin().value(),
                             p, where);
        }
        // A bare 5 in an undeclared slot ends here, because it could be any of several integer
        // types.
        Bad(where + ": " + v.dump() + " needs its type, as {\"$Int32\": 5}");
    }

    MethodMessage Message(const ordered_json& json) {
        MethodMessage m;
        // Any other kind is read as a call.
        m.isReturn = json.at("kind").get<std::string>() == "MethodReturn";
        m.flags = json.at("flags").get<std::uint32_t>();
        // A return is printed without these two names, so they default to empty.
        m.methodName = json.value("methodName", "");
        m.typeName = json.value("typeName", "");
        if (json.contains("callContext")) m.callContext = json.at("callContext").get<std::string>();
        // A missing key leaves the return value unset, which differs from a key holding null: that
        // sets it to Null.
        if (json.contains("returnValue"))
            m.returnValue =
                ValueOf(json.at("returnValue"), BinaryType::Object, PrimitiveType::None, "the return value");
        for (const auto& v : json.value("args", ordered_json::array()))
            m.args.push_back(ValueOf(v, BinaryType::Object, PrimitiveType::None, "an argument"));
        return m;
    }

    Document doc_;
    // Ordered by node number, so the last entry gives the table size.
    std::map<std::uint32_t, Found> records_;
    // Keyed by class name, a newline and the library, as in Printer.
    std::map<std::string, const ordered_json*> typesOf_;
    std::map<std::int32_t, std::string> libraryNames_;
};
}  // namespace

// Root and message are printed before the records, so inlined records shown there are not listed
// again. Their values are printed as boxed because no declaration gives their type.
ordered_json NrbfJson::FromDocument(const Document& doc) {
    Printer printer(doc);
    ordered_json out;
    out["root"] = printer.ValueOf(doc.root, true);
    out["headerId"] = doc.headerId;
    if (doc.message) {
        const MethodMessage& m = *doc.message;
        ordered_json message;
        message["kind"] = m.isReturn ? "MethodReturn" : "MethodCall";
        message["flags"] = m.flags;
        if (!m.isReturn) {
            message["methodName"] = m.methodName;
            message["typeName"] = m.typeName;
        }
        if (m.callContext) message["callContext"] = *m.callContext;
        if (m.returnValue) message["returnValue"] = printer.ValueOf(*m.returnValue, true);
        ordered_json args = ordered_json::array();
        for (const Value& v : m.args) args.push_back(printer.ValueOf(v, true));
        message["args"] = std::move(args);
        out["message"] = std::move(message);
    }
    ordered_json libraries = ordered_json::array();
    for (const Document::Library& lib : doc.libraries)
        libraries.push_back({{"id", lib.id}, {"name", lib.name}});
    out["libraries"] = std::move(libraries);
    // Has to follow the root and message calls above, since it lists what they left unprinted.
    out["records"] = printer.Rest();
    return out;
}

// Missing keys and wrong JSON types surface as the library's exceptions. They are rethrown as the
// runtime_error that Bad throws, so a caller can handle both kinds of bad input in one place.
Document NrbfJson::ToDocument(const ordered_json& json) {
    try {
        return Parser().Run(json);
    } catch (const nlohmann::json::exception& e) {
        Bad(e.what());
    }
}
