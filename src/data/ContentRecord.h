#pragma once
// One entry of a configuration file (a JSON object) being read field by field. Required fields
// throw when missing; optional ones answer their default when absent but still throw when
// present with the wrong type. When the record is done, every field nobody asked for is reported
// as a warning: a misspelt optional field would otherwise vanish in silence.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/ContentReader.h"
#include "data/ItemValue.h"

class ContentRecord {
public:
    using Json = nlohmann::json;

    // Throws unless object is a JSON object.
    ContentRecord(const ContentReader& reader, const Json& object, std::string entry);
    ~ContentRecord();
    ContentRecord(const ContentRecord&) = delete;
    ContentRecord& operator=(const ContentRecord&) = delete;

    const ContentReader& Reader() const { return reader_; }
    // The entry name; the whole file's record has an empty one.
    const std::string& Entry() const { return entry_; }
    // Names the entry better once its id is read ("list[2]" becomes "list[2] Danh_Gan_3").
    void SetEntry(std::string entry) { entry_ = std::move(entry); }
    // "entry, field[index]": the entry name of a record nested in a list field.
    std::string Nested(std::string_view field, std::size_t index) const;
    std::string Nested(std::string_view field) const;
    [[noreturn]] void Fail(std::string_view field, std::string_view problem) const;

    std::int32_t Int(std::string_view field);
    std::int32_t Int(std::string_view field, std::int32_t fallback);
    float Float(std::string_view field);
    float Float(std::string_view field, float fallback);
    bool Bool(std::string_view field, bool fallback);
    std::string String(std::string_view field, std::string fallback);
    ItemID Item(std::string_view field);
    ItemID Item(std::string_view field, ItemID fallback);
    // A required list, or an optional one that reads as empty when absent.
    const Json& List(std::string_view field);
    const Json& ListOrEmpty(std::string_view field);
    std::vector<std::string> Strings(std::string_view field);
    std::vector<ItemID> Items(std::string_view field);
    // A required list of {"item", "value"} records (defaults, stored amounts).
    std::vector<ItemValue> ItemValues(std::string_view field);
    // An optional field of any type, or nothing.
    const Json* Find(std::string_view field);

    template <class E, std::size_t N>
    E Enum(std::string_view field, const std::array<EnumName<E>, N>& names) {
        return reader_.EnumOf(Required(field), Where(), field, names);
    }
    template <class E, std::size_t N>
    E Enum(std::string_view field, const std::array<EnumName<E>, N>& names, E fallback) {
        const Json* value = Find(field);
        return value ? reader_.EnumOf(*value, Where(), field, names) : fallback;
    }

private:
    const Json& Required(std::string_view field);
    std::string_view Where() const { return entry_.empty() ? std::string_view("the file") : entry_; }

    const ContentReader& reader_;
    const Json& object_;
    std::string entry_;
    std::vector<std::string> read_;
    int unwinding_;  // exceptions already in flight when the record was opened
};
