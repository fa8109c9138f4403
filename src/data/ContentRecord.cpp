#include "data/ContentRecord.h"

#include <algorithm>
#include <exception>

ContentRecord::ContentRecord(const ContentReader& reader, const Json& object, std::string entry)
    : reader_(reader), object_(object), entry_(std::move(entry)), unwinding_(std::uncaught_exceptions()) {
    reader_.ExpectObject(object_, Where());
}

ContentRecord::~ContentRecord() {
    // A record abandoned by an error has not been read to the end; its other fields say nothing.
    if (std::uncaught_exceptions() > unwinding_) return;
    try {
        for (const auto& [key, value] : object_.items())
            if (std::find(read_.begin(), read_.end(), key) == read_.end())
                reader_.Warn(Where(), "unknown field \"" + key + "\" is ignored");
    } catch (...) {
        // A warning that cannot be written is not worth a crash.
    }
}

std::string ContentRecord::Nested(std::string_view field, std::size_t index) const {
    return Nested(field) + "[" + std::to_string(index) + "]";
}

std::string ContentRecord::Nested(std::string_view field) const {
    return entry_.empty() ? std::string(field) : entry_ + ", " + std::string(field);
}

void ContentRecord::Fail(std::string_view field, std::string_view problem) const {
    reader_.FailField(Where(), field, problem);
}

const ContentRecord::Json* ContentRecord::Find(std::string_view field) {
    read_.emplace_back(field);
    const auto it = object_.find(field);
    return it == object_.end() ? nullptr : &*it;
}

const ContentRecord::Json& ContentRecord::Required(std::string_view field) {
    const Json* value = Find(field);
    if (!value) Fail(field, "is missing");
    return *value;
}

std::int32_t ContentRecord::Int(std::string_view field) {
    return reader_.IntOf(Required(field), Where(), field);
}

std::int32_t ContentRecord::Int(std::string_view field, std::int32_t fallback) {
    const Json* value = Find(field);
    return value ? reader_.IntOf(*value, Where(), field) : fallback;
}

float ContentRecord::Float(std::string_view field) {
    return reader_.FloatOf(Required(field), Where(), field);
}

float ContentRecord::Float(std::string_view field, float fallback) {
    const Json* value = Find(field);
    return value ? reader_.FloatOf(*value, Where(), field) : fallback;
}

bool ContentRecord::Bool(std::string_view field, bool fallback) {
    const Json* value = Find(field);
    return value ? reader_.BoolOf(*value, Where(), field) : fallback;
}

std::string ContentRecord::String(std::string_view field, std::string fallback) {
    const Json* value = Find(field);
    return value ? reader_.StringOf(*value, Where(), field) : fallback;
}

ItemID ContentRecord::Item(std::string_view field) { return reader_.ItemOf(Required(field), Where(), field); }

ItemID ContentRecord::Item(std::string_view field, ItemID fallback) {
    const Json* value = Find(field);
    return value ? reader_.ItemOf(*value, Where(), field) : fallback;
}

const ContentRecord::Json& ContentRecord::List(std::string_view field) {
    return reader_.ListOf(Required(field), Where(), field);
}

const ContentRecord::Json& ContentRecord::ListOrEmpty(std::string_view field) {
    static const Json empty = Json::array();
    const Json* value = Find(field);
    return value ? reader_.ListOf(*value, Where(), field) : empty;
}

std::vector<std::string> ContentRecord::Strings(std::string_view field) {
    const Json& list = ListOrEmpty(field);
    std::vector<std::string> texts;
    texts.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        texts.push_back(
            reader_.StringOf(list[i], Where(), std::string(field) + "[" + std::to_string(i) + "]"));
    return texts;
}

std::vector<ItemValue> ContentRecord::ItemValues(std::string_view field) {
    const Json& list = List(field);
    std::vector<ItemValue> values;
    values.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        ContentRecord entry(reader_, list[i], Nested(field, i));
        values.push_back({entry.Item("item"), entry.Int("value")});
    }
    return values;
}

std::vector<ItemID> ContentRecord::Items(std::string_view field) {
    const Json& list = ListOrEmpty(field);
    std::vector<ItemID> ids;
    ids.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        ids.push_back(reader_.ItemOf(list[i], Where(), std::string(field) + "[" + std::to_string(i) + "]"));
    return ids;
}
