#include "profile/UserDataStream.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/nrbf/ByteWriter.h"
#include "engine/nrbf/Enums.h"
#include "engine/nrbf/StandardTypes.h"
#include "engine/nrbf/TypeRef.h"
#include "profile/UserDataFormat.h"

namespace {
using engine::nrbf::BinaryType;
using engine::nrbf::ByteWriter;
using engine::nrbf::MemberType;
using engine::nrbf::PrimitiveType;
using engine::nrbf::RecordType;
using engine::nrbf::StandardTypes;
using engine::nrbf::TypeRef;

// The stream has one library, numbered right after the root object.
constexpr std::int32_t kLibraryId = 2;

// The classes of the stream. A map that never held an entry has no KeyValuePairs member, which makes
// it a layout of its own.
enum Cls {
    kUserData,
    kItemID,
    kItemMap,
    kItemMapEmpty,
    kItemComparer,
    kItemPair,
    kWinMap,
    kWinMapEmpty,
    kIntComparer,
    kIntPair,
    kHeroList,
    kItemList,
    kSlotList,
    kIntList,
    kSkillList,
    kDoiHinh,
    kHero,
    kSkill,
    kInt2,
    kClassCount
};

// Element kinds of arrays, for the element type after a BinaryArray's lengths and for the one empty
// array each element type shares.
enum Elem { kItemElem, kItemPairElem, kIntPairElem, kHeroElem, kSlotElem, kSkillElem, kIntElem, kElemCount };

// Fewer bytes than any entry of that kind takes in the stream (its reference or its record): what
// a declared count may claim is bounded by the bytes that are left.
constexpr std::array<std::size_t, kElemCount> kLeastBytes = {
    12,  // ItemID: ClassWithId and value__
    24,  // KeyValuePair<ItemID, int>: ClassWithId, an ItemID, the value
    16,  // KeyValuePair<int, int>
    40,  // UserHero: a reference in the array and its record with an ItemID and six values
    20,  // int2: a reference and a record of two values
    40,  // UserSkill
    4,   // int
};

struct Layouts {
    std::string library;                        // the BinaryLibrary record's name, length first
    std::array<std::string, kClassCount> tail;  // a full class record after its id
    std::array<bool, kClassCount> system{};
    std::array<std::string, kElemCount> element;  // binary type and type info of a BinaryArray

    Layouts() {
        const std::string_view lib = UserDataFormat::kLibrary;
        ByteWriter name;
        name.String(StandardTypes::LibraryName(lib));
        library = Text(name);
        const TypeRef i32 = TypeRef::Int32();
        const TypeRef boolean = TypeRef::Boolean();
        const TypeRef item = TypeRef::Named("ItemID", lib, true, true);
        const TypeRef hero = TypeRef::Named("UserHero", lib);
        const TypeRef skill = TypeRef::Named("UserSkill", lib);
        const TypeRef slot = TypeRef::Named("int2", lib);
        const TypeRef doiHinh = TypeRef::Named("DoiHinh", lib);
        const TypeRef itemPair = StandardTypes::KeyValuePair(item, i32);
        const TypeRef intPair = StandardTypes::KeyValuePair(i32, i32);
        const TypeRef itemMap = StandardTypes::Dictionary(item, i32);
        const TypeRef winMap = StandardTypes::Dictionary(i32, i32);
        const TypeRef heroList = StandardTypes::List(hero);
        const TypeRef itemList = StandardTypes::List(item);
        const TypeRef slotList = StandardTypes::List(slot);
        const TypeRef intList = StandardTypes::List(i32);
        const TypeRef skillList = StandardTypes::List(skill);

        Set(kUserData, TypeRef::Named("UserData", lib),
            {{"items", itemMap},
             {"heroes", heroList},
             {"heroIDs", itemList},
             {"tutCompleted", boolean},
             {"usingHero", item},
             {"map", i32},
             {"winCountMap", winMap},
             {"doiHinh", doiHinh},
             {"sessionCount", i32},
             {"completedTutID", intList},
             {"_goldBuyMeele", i32},
             {"_goldBuyRange", i32},
             {"_mapIndex", i32},
             {"_spriteBossIndex", i32},
             {"thuaSlotRangeAds", i32},
             {"thuaSlotMeeleAds", i32},
             {"isWatchAdsBuyUnit", boolean},
             {"_usingSkill", item},
             {"skills", skillList},
             {"nextSkill", i32},
             {"isOpenPopupCard", boolean}});
        Set(kItemID, item, {{"value__", i32}});
        const auto map = [&](Cls filled, Cls empty, const TypeRef& type, const TypeRef& key,
                             const TypeRef& pair) {
            const TypeRef comparer = StandardTypes::Comparer(key);
            std::vector<std::pair<std::string, MemberType>> members = {
                {"Version", i32.member}, {"Comparer", comparer.member}, {"HashSize", i32.member}};
            Set(empty, type, members);
            members.emplace_back("KeyValuePairs", pair.ArrayMember());
            Set(filled, type, members);
        };
        map(kItemMap, kItemMapEmpty, itemMap, item, itemPair);
        map(kWinMap, kWinMapEmpty, winMap, i32, intPair);
        Set(kItemComparer, StandardTypes::Comparer(item), std::vector<std::pair<std::string, MemberType>>{});
        Set(kIntComparer, StandardTypes::Comparer(i32), std::vector<std::pair<std::string, MemberType>>{});
        Set(kItemPair, itemPair, {{"key", item}, {"value", i32}});
        Set(kIntPair, intPair, {{"key", i32}, {"value", i32}});
        const auto list = [&](Cls cls, const TypeRef& type, const TypeRef& element) {
            Set(cls, type,
                {{"_items", element.ArrayMember()}, {"_size", i32.member}, {"_version", i32.member}});
        };
        list(kHeroList, heroList, hero);
        list(kItemList, itemList, item);
        list(kSlotList, slotList, slot);
        list(kIntList, intList, i32);
        list(kSkillList, skillList, skill);
        Set(kDoiHinh, doiHinh, {{"quanIDs", itemList}, {"quanSlots", slotList}});
        Set(kHero, hero,
            {{"id", item},
             {"unlocked", boolean},
             {"videoUnlock", i32},
             {"level", i32},
             {"curMaxLevel", i32},
             {"upStarCount", i32},
             {"enemyLevelUpCount", i32}});
        Set(kSkill, skill,
            {{"id", item},
             {"unlocked", boolean},
             {"oneTimeUnlock", boolean},
             {"skillNext", i32},
             {"adsWatched", i32},
             {"currentLevel", i32},
             {"goldUpgrade", i32}});
        Set(kInt2, slot, {{"x", i32}, {"y", i32}});

        element[kItemElem] = Element(item.member);
        element[kItemPairElem] = Element(itemPair.member);
        element[kIntPairElem] = Element(intPair.member);
        element[kHeroElem] = Element(hero.member);
        element[kSlotElem] = Element(slot.member);
        element[kSkillElem] = Element(skill.member);
    }

private:
    static void TypeInfo(ByteWriter& w, const MemberType& t) {
        switch (t.kind) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                w.U8(static_cast<std::uint8_t>(t.primitive));
                break;
            case BinaryType::SystemClass:
                w.String(t.className);
                break;
            case BinaryType::Class:
                w.String(t.className);
                w.I32(kLibraryId);
                break;
            default:
                break;
        }
    }

    static std::string Text(ByteWriter& w) { return {w.bytes().begin(), w.bytes().end()}; }

    static std::string Element(const MemberType& t) {
        ByteWriter w;
        w.U8(static_cast<std::uint8_t>(t.kind));
        TypeInfo(w, t);
        return Text(w);
    }

    void Set(Cls cls, const TypeRef& type, const std::vector<std::pair<std::string, TypeRef>>& members) {
        std::vector<std::pair<std::string, MemberType>> declared;
        for (const auto& [name, t] : members) declared.emplace_back(name, t.member);
        Set(cls, type, declared);
    }

    void Set(Cls cls, const TypeRef& type, const std::vector<std::pair<std::string, MemberType>>& members) {
        ByteWriter w;
        w.String(type.name);
        w.I32(static_cast<std::int32_t>(members.size()));
        for (const auto& m : members) w.String(m.first);
        for (const auto& m : members) w.U8(static_cast<std::uint8_t>(m.second.kind));
        for (const auto& m : members) TypeInfo(w, m.second);
        system[cls] = type.library.empty();
        if (!system[cls]) w.I32(kLibraryId);
        tail[cls] = Text(w);
    }
};

const Layouts& Layout() {
    static const Layouts layouts;
    return layouts;
}

std::uint8_t Code(RecordType t) { return static_cast<std::uint8_t>(t); }

struct Mismatch {};

// Writing: every call appends.
class Sink {
public:
    static constexpr bool kReading = false;

    void U8(std::uint8_t b) { out_.U8(b); }
    void Id(std::int32_t id) { out_.I32(id); }
    void Fixed32(std::int32_t v) { out_.I32(v); }
    void Fixed(std::string_view bytes) {
        out_.bytes().insert(out_.bytes().end(), bytes.begin(), bytes.end());
    }
    void I32(const std::int32_t& v) { out_.I32(v); }
    void Bool(const bool& v) { out_.U8(v ? 1 : 0); }
    void Item(const ItemID& id) { out_.I32(static_cast<std::int32_t>(id)); }
    std::vector<std::uint8_t> Take() { return std::move(out_.bytes()); }

private:
    ByteWriter out_;
};

// Reading: fixed parts must match, ids are skipped (the final re-encoding checks them), values are
// read. Any shortfall or mismatch throws Mismatch.
class Source {
public:
    static constexpr bool kReading = true;

    explicit Source(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    void U8(std::uint8_t b) {
        if (Take(1)[0] != b) throw Mismatch{};
    }
    void Id(std::int32_t) { Take(4); }
    void Fixed32(std::int32_t v) {
        std::int32_t read = 0;
        I32(read);
        if (read != v) throw Mismatch{};
    }
    void Fixed(std::string_view bytes) {
        if (std::memcmp(Take(bytes.size()), bytes.data(), bytes.size()) != 0) throw Mismatch{};
    }
    bool Ahead(std::size_t skip, std::string_view bytes) const {
        return Remaining() >= skip + bytes.size() &&
               std::memcmp(bytes_.data() + pos_ + skip, bytes.data(), bytes.size()) == 0;
    }
    void I32(std::int32_t& v) {
        v = Peek32(0);
        Take(4);
    }
    void Bool(bool& v) {
        const std::uint8_t b = Take(1)[0];
        if (b > 1) throw Mismatch{};
        v = b == 1;
    }
    void Item(ItemID& id) {
        std::int32_t v = 0;
        I32(v);
        id = static_cast<ItemID>(v);
    }
    std::int32_t Peek32(std::size_t skip) const {
        if (Remaining() < skip + 4) throw Mismatch{};
        const std::uint8_t* p = bytes_.data() + pos_ + skip;
        return static_cast<std::int32_t>(std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 |
                                         std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24);
    }
    // A count whose entries each take at least `each` bytes of what is left.
    std::size_t Count(std::int32_t n, std::size_t each) const {
        if (n < 0 || static_cast<std::size_t>(n) > Remaining() / each) throw Mismatch{};
        return static_cast<std::size_t>(n);
    }
    bool AtEnd() const { return pos_ == bytes_.size(); }

private:
    std::size_t Remaining() const { return bytes_.size() - pos_; }
    const std::uint8_t* Take(std::size_t n) {
        if (Remaining() < n) throw Mismatch{};
        const std::uint8_t* p = bytes_.data() + pos_;
        pos_ += n;
        return p;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// The stream in order: the root record with its values, then every referenced record in the order
// first referenced, as the runtime's formatter writes them. Data is UserData when reading and
// const UserData when writing.
template <class IO, class Data>
class Walker {
public:
    Walker(IO& io, Data& d) : io_(io), d_(d), layout_(Layout()) {}

    void Run() {
        const std::int32_t root = Fresh();
        io_.U8(Code(RecordType::SerializedStreamHeader));
        io_.Id(root);
        io_.Fixed32(-1);
        io_.Fixed32(1);
        io_.Fixed32(0);
        io_.U8(Code(RecordType::BinaryLibrary));
        io_.Id(Fresh());
        Fixed(layout_.library);

        Header(kUserData, root);
        Ref(&Walker::ItemMapRecord);
        Ref(&Walker::HeroListRecord);
        Ref(&Walker::HeroIDsRecord);
        io_.Bool(d_.tutCompleted);
        Item(d_.usingHero);
        io_.I32(d_.map);
        Ref(&Walker::WinMapRecord);
        Ref(&Walker::DoiHinhRecord);
        io_.I32(d_.sessionCount);
        Ref(&Walker::TutListRecord);
        io_.I32(d_._goldBuyMeele);
        io_.I32(d_._goldBuyRange);
        io_.I32(d_._mapIndex);
        io_.I32(d_._spriteBossIndex);
        io_.I32(d_.thuaSlotRangeAds);
        io_.I32(d_.thuaSlotMeeleAds);
        io_.Bool(d_.isWatchAdsBuyUnit);
        Item(d_._usingSkill);
        Ref(&Walker::SkillListRecord);
        io_.I32(d_.nextSkill);
        io_.Bool(d_.isOpenPopupCard);

        while (!queue_.empty()) {
            const Pending next = queue_.front();
            queue_.pop_front();
            (this->*next.write)(next.id, next.index);
        }
        io_.U8(Code(RecordType::MessageEnd));
        if constexpr (IO::kReading)
            d_.items = std::map<ItemID, std::int32_t>(itemPairs_.begin(), itemPairs_.end());
    }

private:
    using Write = void (Walker::*)(std::int32_t id, std::size_t index);
    struct Pending {
        Write write;
        std::int32_t id;
        std::size_t index;
    };

    std::int32_t Fresh() { return next_++; }
    void Fixed(std::string_view bytes) { io_.Fixed(bytes); }
    void Reference(std::int32_t id) {
        io_.U8(Code(RecordType::MemberReference));
        io_.Id(id);
    }
    // A member or element that refers to a record written later.
    void Ref(Write write, std::size_t index = 0) {
        const std::int32_t id = Fresh();
        Reference(id);
        queue_.push_back({write, id, index});
    }

    // The first record of a class carries its metadata; later ones refer to it.
    void Header(Cls cls, std::int32_t id) {
        if (meta_[cls] == 0) {
            meta_[cls] = id;
            io_.U8(Code(layout_.system[cls] ? RecordType::SystemClassWithMembersAndTypes
                                            : RecordType::ClassWithMembersAndTypes));
            io_.Id(id);
            Fixed(layout_.tail[cls]);
        } else {
            io_.U8(Code(RecordType::ClassWithId));
            io_.Id(id);
            io_.Id(meta_[cls]);
        }
    }

    // An enumeration value: a value type, written in place with an id of its own (negative).
    template <class T>
    void Item(T& id) {
        Header(kItemID, -Fresh());
        io_.Item(id);
    }

    void ArrayHeader(std::int32_t id, std::size_t length, Elem elem) {
        if (elem == kIntElem) {
            io_.U8(Code(RecordType::ArraySinglePrimitive));
            io_.Id(id);
            io_.Fixed32(static_cast<std::int32_t>(length));
            io_.U8(static_cast<std::uint8_t>(PrimitiveType::Int32));
            return;
        }
        io_.U8(Code(RecordType::BinaryArray));
        io_.Id(id);
        io_.U8(0);  // single dimension
        io_.Fixed32(1);
        io_.Fixed32(static_cast<std::int32_t>(length));
        Fixed(layout_.element[elem]);
    }

    void Nulls(std::size_t run) {
        if (run == 0) return;
        if (run == 1) {
            io_.U8(Code(RecordType::ObjectNull));
        } else if (run < 256) {
            io_.U8(Code(RecordType::ObjectNullMultiple256));
            io_.U8(static_cast<std::uint8_t>(run));
        } else {
            io_.U8(Code(RecordType::ObjectNullMultiple));
            io_.Fixed32(static_cast<std::int32_t>(run));
        }
    }

    // List`1: _items (shared empty array, or one of the capacity Adds from empty leave), _size,
    // _version. Reading learns the size from _size, just after the _items reference.
    template <class Vector>
    void List(Cls cls, Elem elem, Vector& items, Write array, std::size_t index, std::int32_t id) {
        Header(cls, id);
        std::size_t size = items.size();
        if constexpr (IO::kReading) {
            size = io_.Count(io_.Peek32(5), kLeastBytes[elem]);
            items.resize(size);
        }
        if (size == 0) {
            if (empty_[elem] == 0) {
                empty_[elem] = Fresh();
                Reference(empty_[elem]);
                queue_.push_back({&Walker::EmptyArrayRecord, empty_[elem], static_cast<std::size_t>(elem)});
            } else {
                Reference(empty_[elem]);
            }
        } else {
            Ref(array, index);
        }
        io_.Fixed32(static_cast<std::int32_t>(size));
        io_.Fixed32(static_cast<std::int32_t>(size));
    }

    static std::size_t Capacity(std::size_t size) {
        return static_cast<std::size_t>(StandardTypes::ListCapacity(size));
    }

    // Dictionary`2: Version, Comparer (one object per key type), HashSize, and KeyValuePairs once it
    // held an entry. Reading takes the entry count from Version, as this writer stores it.
    std::size_t Map(Cls filled, Cls empty, Cls comparer, std::size_t size, Write pairs, std::int32_t id) {
        bool full = size > 0;
        if constexpr (IO::kReading) full = meta_[filled] != 0 || io_.Ahead(5, layout_.tail[filled]);
        Header(full ? filled : empty, id);
        if constexpr (IO::kReading) {
            std::int32_t version = 0;
            io_.I32(version);
            size = io_.Count(version, kLeastBytes[filled == kItemMap ? kItemPairElem : kIntPairElem]);
        } else {
            io_.Fixed32(static_cast<std::int32_t>(size));
        }
        if (comparers_[comparer] == 0) {
            comparers_[comparer] = Fresh();
            Reference(comparers_[comparer]);
            queue_.push_back(
                {&Walker::ComparerRecord, comparers_[comparer], static_cast<std::size_t>(comparer)});
        } else {
            Reference(comparers_[comparer]);
        }
        io_.Fixed32(StandardTypes::HashSize(size));
        if (full != (size > 0)) throw Mismatch{};
        if (full) Ref(pairs, size);
        return size;
    }

    void ItemMapRecord(std::int32_t id, std::size_t) {
        Map(kItemMap, kItemMapEmpty, kItemComparer, d_.items.size(), &Walker::ItemPairsRecord, id);
    }
    void WinMapRecord(std::int32_t id, std::size_t) {
        Map(kWinMap, kWinMapEmpty, kIntComparer, d_.winCountMap.size(), &Walker::WinPairsRecord, id);
    }
    void ComparerRecord(std::int32_t id, std::size_t cls) { Header(static_cast<Cls>(cls), id); }

    void ItemPairsRecord(std::int32_t id, std::size_t size) {
        ArrayHeader(id, size, kItemPairElem);
        if constexpr (IO::kReading) {
            itemPairs_.resize(size);
            for (auto& [key, value] : itemPairs_) {
                Header(kItemPair, -Fresh());
                Item(key);
                io_.I32(value);
            }
        } else {
            for (const auto& [key, value] : d_.items) {
                Header(kItemPair, -Fresh());
                Item(key);
                io_.I32(value);
            }
        }
    }

    void WinPairsRecord(std::int32_t id, std::size_t size) {
        ArrayHeader(id, size, kIntPairElem);
        if constexpr (IO::kReading) {
            std::vector<std::pair<std::int32_t, std::int32_t>> pairs(size);
            for (auto& [key, value] : pairs) {
                Header(kIntPair, -Fresh());
                io_.I32(key);
                io_.I32(value);
            }
            d_.winCountMap = std::map<std::int32_t, std::int32_t>(pairs.begin(), pairs.end());
        } else {
            for (const auto& [key, value] : d_.winCountMap) {
                Header(kIntPair, -Fresh());
                io_.I32(key);
                io_.I32(value);
            }
        }
    }

    void HeroListRecord(std::int32_t id, std::size_t) {
        List(kHeroList, kHeroElem, d_.heroes, &Walker::HeroArrayRecord, 0, id);
    }
    void SkillListRecord(std::int32_t id, std::size_t) {
        List(kSkillList, kSkillElem, d_.skills, &Walker::SkillArrayRecord, 0, id);
    }
    void SlotListRecord(std::int32_t id, std::size_t) {
        List(kSlotList, kSlotElem, d_.doiHinh.quanSlots, &Walker::SlotArrayRecord, 0, id);
    }
    void TutListRecord(std::int32_t id, std::size_t) {
        List(kIntList, kIntElem, d_.completedTutID, &Walker::TutArrayRecord, 0, id);
    }
    // index 0: heroIDs, 1: the formation's units.
    auto& ItemIDs(std::size_t which) { return which == 0 ? d_.heroIDs : d_.doiHinh.quanIDs; }
    void HeroIDsRecord(std::int32_t id, std::size_t) {
        List(kItemList, kItemElem, d_.heroIDs, &Walker::ItemArrayRecord, 0, id);
    }
    void QuanIDsRecord(std::int32_t id, std::size_t) {
        List(kItemList, kItemElem, d_.doiHinh.quanIDs, &Walker::ItemArrayRecord, 1, id);
    }

    void DoiHinhRecord(std::int32_t id, std::size_t) {
        Header(kDoiHinh, id);
        Ref(&Walker::QuanIDsRecord);
        Ref(&Walker::SlotListRecord);
    }

    // Class elements: a reference each, then null padding up to the capacity.
    template <class Vector>
    void ObjectArray(std::int32_t id, Elem elem, const Vector& items, Write record) {
        const std::size_t capacity = Capacity(items.size());
        ArrayHeader(id, capacity, elem);
        for (std::size_t i = 0; i < items.size(); ++i) Ref(record, i);
        Nulls(capacity - items.size());
    }
    void HeroArrayRecord(std::int32_t id, std::size_t) {
        ObjectArray(id, kHeroElem, d_.heroes, &Walker::HeroRecord);
    }
    void SkillArrayRecord(std::int32_t id, std::size_t) {
        ObjectArray(id, kSkillElem, d_.skills, &Walker::SkillRecord);
    }
    void SlotArrayRecord(std::int32_t id, std::size_t) {
        ObjectArray(id, kSlotElem, d_.doiHinh.quanSlots, &Walker::SlotRecord);
    }

    // Enumeration elements are written in place; the padding holds value 0.
    void ItemArrayRecord(std::int32_t id, std::size_t which) {
        auto& items = ItemIDs(which);
        const std::size_t capacity = Capacity(items.size());
        ArrayHeader(id, capacity, kItemElem);
        for (auto& item : items) Item(item);
        for (std::size_t i = items.size(); i < capacity; ++i) {
            Header(kItemID, -Fresh());
            io_.Fixed32(0);
        }
    }

    void TutArrayRecord(std::int32_t id, std::size_t) {
        const std::size_t capacity = Capacity(d_.completedTutID.size());
        ArrayHeader(id, capacity, kIntElem);
        for (auto& tut : d_.completedTutID) io_.I32(tut);
        for (std::size_t i = d_.completedTutID.size(); i < capacity; ++i) io_.Fixed32(0);
    }

    void EmptyArrayRecord(std::int32_t id, std::size_t elem) { ArrayHeader(id, 0, static_cast<Elem>(elem)); }

    void HeroRecord(std::int32_t id, std::size_t i) {
        auto& h = d_.heroes[i];
        Header(kHero, id);
        Item(h.id);
        io_.Bool(h.unlocked);
        io_.I32(h.videoUnlock);
        io_.I32(h.level);
        io_.I32(h.curMaxLevel);
        io_.I32(h.upStarCount);
        io_.I32(h.enemyLevelUpCount);
    }

    void SkillRecord(std::int32_t id, std::size_t i) {
        auto& s = d_.skills[i];
        Header(kSkill, id);
        Item(s.id);
        io_.Bool(s.unlocked);
        io_.Bool(s.oneTimeUnlock);
        io_.I32(s.skillNext);
        io_.I32(s.adsWatched);
        io_.I32(s.currentLevel);
        io_.I32(s.goldUpgrade);
    }

    void SlotRecord(std::int32_t id, std::size_t i) {
        auto& slot = d_.doiHinh.quanSlots[i];
        Header(kInt2, id);
        io_.I32(slot.x);
        io_.I32(slot.y);
    }

    IO& io_;
    Data& d_;
    const Layouts& layout_;
    std::int32_t next_ = 1;
    std::array<std::int32_t, kClassCount> meta_{};
    std::array<std::int32_t, kElemCount> empty_{};
    std::array<std::int32_t, kClassCount> comparers_{};
    std::deque<Pending> queue_;
    std::vector<std::pair<ItemID, std::int32_t>> itemPairs_;
};
}  // namespace

std::vector<std::uint8_t> UserDataStream::Encode(const UserData& data) {
    Sink sink;
    Walker<Sink, const UserData>(sink, data).Run();
    return sink.Take();
}

std::optional<UserData> UserDataStream::TryDecode(std::span<const std::uint8_t> bytes) {
    UserData data;
    try {
        Source source(bytes);
        Walker<Source, UserData>(source, data).Run();
        if (!source.AtEnd()) return std::nullopt;
    } catch (const Mismatch&) {
        return std::nullopt;
    }
    const std::vector<std::uint8_t> again = Encode(data);
    if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end())) return std::nullopt;
    return data;
}
