#include "profile/UserDataFormat.h"

#include <optional>
#include <string>
#include <utility>

#include "engine/nrbf/FormatError.h"
#include "engine/nrbf/Reader.h"
#include "profile/UserDataLayout.h"
#include "profile/UserDataStream.h"

namespace {
using engine::nrbf::ClassRecord;
using engine::nrbf::Document;
using engine::nrbf::FormatError;
using engine::nrbf::Value;

// The record tree to the profile, member by member as the layout names them.
class Decoder {
public:
    explicit Decoder(const Document& doc) : doc_(doc) {}

    UserData Run() { return Read<UserData>(Record(doc_.root, "UserData", "the root")); }

private:
    template <class R>
    R Read(const ClassRecord& c) const {
        R r;
        ForEachMember(r, [&](std::string_view name, auto& member) {
            Member(c, name, [&](const Value& v) { Into(v, member); });
        });
        return r;
    }

    // Runs read on the member's value when the record has the member; names the member in errors.
    template <class ReadValue>
    void Member(const ClassRecord& c, std::string_view name, ReadValue read) const {
        const Value* v = c.Find(name);
        if (!v) return;
        try {
            read(*v);
        } catch (const FormatError& e) {
            throw FormatError(c.name + "." + std::string(name) + ": " + e.what());
        }
    }

    const ClassRecord& Record(const Value& v, std::string_view className, std::string_view what) const {
        if (v.IsNull()) throw FormatError(std::string(what) + " is null, expected " + std::string(className));
        const ClassRecord& c = doc_.Class(v);
        if (c.name != className)
            throw FormatError(std::string(what) + " is a " + c.name + ", expected " + std::string(className));
        return c;
    }

    void Into(const Value& v, std::int32_t& out) const { out = v.AsInt32(); }
    void Into(const Value& v, bool& out) const { out = v.AsBool(); }
    void Into(const Value& v, ItemID& out) const {
        out = static_cast<ItemID>(Record(v, "ItemID", "the value").Get("value__").AsInt32());
    }

    template <class K, class V>
    void Into(const Value& v, std::map<K, V>& out) const {
        for (const auto& [key, value] : doc_.DictionaryEntries(v)) {
            K k{};
            V x{};
            Into(key, k);
            Into(value, x);
            out.emplace(k, x);
        }
    }

    // A null list reads as empty; null records in it (never written by the game) are skipped.
    template <class T>
    void Into(const Value& v, std::vector<T>& out) const {
        if (v.IsNull()) return;
        const std::vector<Value> entries = doc_.ListItems(v);
        out.reserve(entries.size());
        for (const Value& entry : entries) {
            if constexpr (StoredRecord<T>) {
                if (!entry.IsNull()) out.push_back(Read<T>(Record(entry, StoredLayout<T>::name, "an entry")));
            } else {
                T item{};
                Into(entry, item);
                out.push_back(item);
            }
        }
    }

    // A null record keeps the value of a new one.
    template <class R>
    requires StoredRecord<R>
    void Into(const Value& v, R& out) const {
        if (!v.IsNull()) out = Read<R>(Record(v, StoredLayout<R>::name, StoredLayout<R>::name));
    }

    const Document& doc_;
};
}  // namespace

std::vector<std::uint8_t> UserDataFormat::Encode(const UserData& data) {
    return UserDataStream::Encode(data);
}

UserData UserDataFormat::Decode(std::span<const std::uint8_t> bytes) {
    // The game's own saves take the direct path; anything else goes through the generic reader.
    if (std::optional<UserData> own = UserDataStream::TryDecode(bytes)) return std::move(*own);
    return Decode(engine::nrbf::Reader::ReadStream(bytes).document);
}

UserData UserDataFormat::Decode(const Document& doc) { return Decoder(doc).Run(); }
