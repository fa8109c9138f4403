#include "NrbfJson.h"

#include <cmath>
#include <set>
#include <string>
#include <type_traits>

#include "engine/nrbf/Enums.h"

namespace {
using nlohmann::ordered_json;
using namespace engine::nrbf;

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
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c >= 0xD800 && c <= 0xDFFF) {
        char text[8];
        std::snprintf(text, sizeof text, "\\u%04X", static_cast<unsigned>(c));
        out = text;
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::string TypeName(const MemberType& type) {
    std::string name(Name(type.kind));
    if (type.kind == BinaryType::Primitive || type.kind == BinaryType::PrimitiveArray)
        name += " " + std::string(Name(type.primitive));
    if (!type.className.empty()) name += " " + type.className;
    return name;
}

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

ordered_json Primitive(const Value& value);

// Value types (enumeration values, key/value pairs, structs) are written inside the record that
// holds them, so they print there too, down to a small depth; everything else prints once in the
// flat list and is referenced.
class Printer {
public:
    explicit Printer(const Document& doc) : doc_(doc), printed_(doc.nodes.size(), false) {}

    ordered_json ValueOf(const Value& value, int depth = 0) {
        if (const Ref* ref = value.If<Ref>()) {
            if (ref->node < doc_.nodes.size() && doc_.nodes[ref->node].inlined && !printed_[ref->node] &&
                depth < kInlineDepth)
                return RecordOf(ref->node, depth + 1);
            return {{"$ref", ref->node}};
        }
        return Primitive(value);
    }

    ordered_json RecordOf(std::uint32_t n, int depth = 0) {
        printed_[n] = true;
        const Node& node = doc_.nodes[n];
        ordered_json out;
        out["node"] = n;
        out["id"] = node.id;
        if (const ClassRecord* c = node.Class()) {
            out["class"] = c->name;
            out["library"] = c->library;
            ordered_json members = ordered_json::object();
            ordered_json types = ordered_json::object();
            for (const Member& m : c->members) {
                // A hostile stream may repeat a member name; keep every value.
                std::string key = m.name;
                for (int k = 2; members.contains(key); ++k) key = m.name + " #" + std::to_string(k);
                members[key] = ValueOf(m.value, depth);
                if (c->typed) types[key] = TypeName(m.type);
            }
            out["members"] = std::move(members);
            // The member types belong to the class: shown with its first record only.
            if (c->typed && typesShown_.insert(c->name + ", " + c->library).second)
                out["types"] = std::move(types);
            return out;
        }
        const ArrayRecord& a = *node.Array();
        out["array"] = FormName(a.form);
        if (a.form == ArrayRecord::Form::Binary) out["shape"] = static_cast<int>(a.shape);
        out["element"] = TypeName(a.element);
        out["lengths"] = a.lengths;
        if (!a.lowerBounds.empty()) out["lowerBounds"] = a.lowerBounds;
        ordered_json elements = ordered_json::array();
        for (const Value& v : a.elements) elements.push_back(ValueOf(v, depth));
        out["elements"] = std::move(elements);
        return out;
    }

    // Every record not printed inside another, in stream order.
    ordered_json Rest() {
        ordered_json records = ordered_json::array();
        for (std::uint32_t n = 0; n < doc_.nodes.size(); ++n)
            if (!printed_[n] && !doc_.nodes[n].inlined) records.push_back(RecordOf(n));
        // Value types that nothing printed in place (referenced from too deep, or not at all).
        for (std::uint32_t n = 0; n < doc_.nodes.size(); ++n)
            if (!printed_[n]) records.push_back(RecordOf(n));
        return records;
    }

private:
    static constexpr int kInlineDepth = 6;
    const Document& doc_;
    std::vector<bool> printed_;
    std::set<std::string> typesShown_;
};
ordered_json Primitive(const Value& value) {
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
                return v.text;
            else if constexpr (std::is_same_v<T, Ref>)
                return {{"$ref", v.node}};
            else if constexpr (std::is_same_v<T, uint8_t> || std::is_same_v<T, int8_t>)
                return static_cast<int>(v);
            else
                return v;
        },
        value.data());
}
}  // namespace

ordered_json NrbfJson::FromValue(const Value& value) { return Primitive(value); }

ordered_json NrbfJson::FromDocument(const Document& doc) {
    Printer printer(doc);
    ordered_json out;
    out["root"] = printer.ValueOf(doc.root);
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
        if (m.returnValue) message["returnValue"] = printer.ValueOf(*m.returnValue);
        ordered_json args = ordered_json::array();
        for (const Value& v : m.args) args.push_back(printer.ValueOf(v));
        message["args"] = std::move(args);
        out["message"] = std::move(message);
    }
    ordered_json libraries = ordered_json::array();
    for (const Document::Library& lib : doc.libraries)
        libraries.push_back({{"id", lib.id}, {"name", lib.name}});
    out["libraries"] = std::move(libraries);
    out["records"] = printer.Rest();
    return out;
}
