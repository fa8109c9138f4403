#include "profile/UserDataStream.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/nrbf/ByteWriter.h"
#include "engine/nrbf/Enums.h"
#include "engine/nrbf/StandardTypes.h"
#include "engine/nrbf/TypeRef.h"
#include "profile/UserDataFormat.h"
#include "profile/UserDataLayout.h"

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

// The stored classes besides the records and lists of the layout: a map in its two shapes (one that
// never held an entry has no KeyValuePairs member), its comparer and its pairs.
template <class Map>
struct EmptyMap {};
template <class Key>
struct Comparer {};
template <class Key, class Value>
struct Pair {};
// The one empty array each element type shares.
template <class Element>
struct EmptyArray {};

// Every class of the stream has a slot in a walker's tables, in the order first asked for.
constexpr std::size_t kMaxClasses = 32;
std::size_t NextClassIndex() {
    static std::atomic<std::size_t> next{0};
    return next++;
}
template <class T>
std::size_t ClassIndex() {
    static const std::size_t index = NextClassIndex();
    return index;
}

std::string Text(ByteWriter& w) { return {w.bytes().begin(), w.bytes().end()}; }

void TypeInfo(ByteWriter& w, const MemberType& t) {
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

// A full class record after its id: name, member names, kinds and type information, library.
struct ClassTail {
    std::string bytes;
    bool system = false;
};

ClassTail MakeTail(const TypeRef& type, const std::vector<std::pair<std::string, MemberType>>& members) {
    ByteWriter w;
    w.String(type.name);
    w.I32(static_cast<std::int32_t>(members.size()));
    for (const auto& m : members) w.String(m.first);
    for (const auto& m : members) w.U8(static_cast<std::uint8_t>(m.second.kind));
    for (const auto& m : members) TypeInfo(w, m.second);
    const bool system = type.library.empty();
    if (!system) w.I32(kLibraryId);
    return {Text(w), system};
}

template <class T>
const ClassTail& Tail();

// Records (and ItemID) as the layout declares them.
template <class T>
ClassTail RecordTail() {
    const engine::nrbf::ClassType type = StoredClass<T>();
    std::vector<std::pair<std::string, MemberType>> members;
    for (const auto& f : type.fields) members.emplace_back(f.name, f.type);
    return MakeTail(type, members);
}

template <class T>
struct TailOf {
    static ClassTail Make() { return RecordTail<T>(); }
};
template <class E>
struct TailOf<std::vector<E>> {
    static ClassTail Make() {
        const TypeRef i32 = TypeRef::Int32();
        return MakeTail(
            StoredType<std::vector<E>>(),
            {{"_items", StoredType<E>().ArrayMember()}, {"_size", i32.member}, {"_version", i32.member}});
    }
};
template <class K, class V>
std::vector<std::pair<std::string, MemberType>> MapMembers(bool filled) {
    const TypeRef i32 = TypeRef::Int32();
    std::vector<std::pair<std::string, MemberType>> members = {
        {"Version", i32.member},
        {"Comparer", StandardTypes::Comparer(StoredType<K>()).member},
        {"HashSize", i32.member}};
    if (filled)
        members.emplace_back("KeyValuePairs",
                             StandardTypes::KeyValuePair(StoredType<K>(), StoredType<V>()).ArrayMember());
    return members;
}
template <class K, class V>
struct TailOf<std::map<K, V>> {
    static ClassTail Make() { return MakeTail(StoredType<std::map<K, V>>(), MapMembers<K, V>(true)); }
};
template <class K, class V>
struct TailOf<EmptyMap<std::map<K, V>>> {
    static ClassTail Make() { return MakeTail(StoredType<std::map<K, V>>(), MapMembers<K, V>(false)); }
};
template <class K>
struct TailOf<Comparer<K>> {
    static ClassTail Make() { return MakeTail(StandardTypes::Comparer(StoredType<K>()), {}); }
};
template <class K, class V>
struct TailOf<Pair<K, V>> {
    static ClassTail Make() {
        return MakeTail(StandardTypes::KeyValuePair(StoredType<K>(), StoredType<V>()),
                        {{"key", StoredType<K>().member}, {"value", StoredType<V>().member}});
    }
};

template <class T>
const ClassTail& Tail() {
    static const ClassTail tail = TailOf<T>::Make();
    return tail;
}

// The element type of a BinaryArray: binary type and type information.
template <class E>
const std::string& ElementBytes() {
    static const std::string bytes = [] {
        const MemberType t = StoredType<E>().member;
        ByteWriter w;
        w.U8(static_cast<std::uint8_t>(t.kind));
        TypeInfo(w, t);
        return Text(w);
    }();
    return bytes;
}
template <class K, class V>
const std::string& PairElementBytes() {
    static const std::string bytes = [] {
        const MemberType t = StandardTypes::KeyValuePair(StoredType<K>(), StoredType<V>()).member;
        ByteWriter w;
        w.U8(static_cast<std::uint8_t>(t.kind));
        TypeInfo(w, t);
        return Text(w);
    }();
    return bytes;
}

// Fewer bytes than any value of the type takes in place: what a declared count may claim is bounded
// by the bytes that are left.
template <class T>
constexpr std::size_t LeastInPlace() {
    if constexpr (std::is_same_v<T, std::int32_t>)
        return 4;
    else if constexpr (std::is_same_v<T, bool>)
        return 1;
    else if constexpr (std::is_same_v<T, ItemID>)
        return 13;  // ClassWithId and value__
    else
        return 5;  // a reference to a record written later
}
// An array element: the value in place, and a record's own bytes after its reference.
template <class T>
std::size_t LeastElement() {
    if constexpr (StoredRecord<T>) {
        std::size_t least = LeastInPlace<T>() + 9;  // the reference, then a ClassWithId
        ForEachMemberType<T>(
            [&](std::string_view, auto type) { least += LeastInPlace<typename decltype(type)::type>(); });
        return least;
    } else {
        return LeastInPlace<T>();
    }
}
template <class K, class V>
constexpr std::size_t LeastPair() {
    return 9 + LeastInPlace<K>() + LeastInPlace<V>();
}

std::uint8_t Code(RecordType t) { return static_cast<std::uint8_t>(t); }

struct Mismatch {};

// Writing: every call appends.
class Sink {
public:
    static constexpr bool kReading = false;

    // Room for a little more than the last encoding took: a profile hardly changes from one save to
    // the next, and its buffer then does not grow by doubling through every save.
    Sink() {
        const std::size_t last = lastSize_.load(std::memory_order_relaxed);
        out_.bytes().reserve(last + last / 8);
    }

    void U8(std::uint8_t b) { out_.U8(b); }
    void Id(std::int32_t id) { out_.I32(id); }
    void Fixed32(std::int32_t v) { out_.I32(v); }
    void Fixed(std::string_view bytes) {
        out_.bytes().insert(out_.bytes().end(), bytes.begin(), bytes.end());
    }
    void I32(const std::int32_t& v) { out_.I32(v); }
    void Bool(const bool& v) { out_.U8(v ? 1 : 0); }
    void Item(const ItemID& id) { out_.I32(static_cast<std::int32_t>(id)); }
    std::vector<std::uint8_t> Take() {
        lastSize_.store(out_.bytes().size(), std::memory_order_relaxed);
        return std::move(out_.bytes());
    }

private:
    static inline std::atomic<std::size_t> lastSize_{0};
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

// The stream in order, as the layout names it: the root record with its values, then every
// referenced record in the order first referenced, as the runtime's formatter writes them. Data is
// UserData when reading and const UserData when writing.
template <class IO, class Data>
class Walker {
public:
    Walker(IO& io, Data& d) : io_(io), d_(d) {}

    void Run() {
        const std::int32_t root = Fresh();
        io_.U8(Code(RecordType::SerializedStreamHeader));
        io_.Id(root);
        io_.Fixed32(-1);
        io_.Fixed32(1);
        io_.Fixed32(0);
        io_.U8(Code(RecordType::BinaryLibrary));
        io_.Id(Fresh());
        Fixed(Library());

        Record<UserData>(d_, root);
        while (!queue_.empty()) {
            const Pending next = queue_.front();
            queue_.pop_front();
            next.write(*this, next.target, next.id, next.extra);
        }
        io_.U8(Code(RecordType::MessageEnd));
    }

private:
    static constexpr bool kReading = IO::kReading;
    // T as this walk holds it: writable when reading, const when writing.
    template <class T>
    using Held = std::conditional_t<kReading, T, const T>;

    struct Pending {
        void (*write)(Walker&, void* target, std::int32_t id, std::size_t extra);
        void* target;
        std::int32_t id;
        std::size_t extra;
    };

    static const std::string& Library() {
        static const std::string library = [] {
            ByteWriter name;
            name.String(StandardTypes::LibraryName(UserDataFormat::kLibrary));
            return Text(name);
        }();
        return library;
    }

    std::int32_t Fresh() { return next_++; }
    void Fixed(std::string_view bytes) { io_.Fixed(bytes); }
    void Reference(std::int32_t id) {
        io_.U8(Code(RecordType::MemberReference));
        io_.Id(id);
    }

    // A member or element that refers to a record written later.
    template <class T, void (Walker::*Write)(Held<T>&, std::int32_t, std::size_t)>
    void Ref(Held<T>& target, std::size_t extra = 0) {
        const std::int32_t id = Fresh();
        Reference(id);
        Later<T, Write>(target, id, extra);
    }
    template <class T, void (Walker::*Write)(Held<T>&, std::int32_t, std::size_t)>
    void Later(Held<T>& target, std::int32_t id, std::size_t extra) {
        void* p = const_cast<void*>(static_cast<const void*>(&target));
        queue_.push_back({[](Walker& w, void* t, std::int32_t i, std::size_t e) {
                              (w.*Write)(*static_cast<Held<T>*>(t), i, e);
                          },
                          p, id, extra});
    }
    // The one shared record of a kind (a comparer, an empty array): a reference, and the record once.
    template <class T, void (Walker::*Write)(std::int32_t)>
    void Shared() {
        std::int32_t& id = shared_[ClassIndex<T>()];
        if (id == 0) {
            id = Fresh();
            queue_.push_back(
                {[](Walker& w, void*, std::int32_t i, std::size_t) { (w.*Write)(i); }, nullptr, id, 0});
        }
        Reference(id);
    }

    // The first record of a class carries its metadata; later ones refer to it.
    template <class T>
    void Header(std::int32_t id) {
        std::int32_t& meta = meta_[ClassIndex<T>()];
        if (meta == 0) {
            meta = id;
            const ClassTail& tail = Tail<T>();
            io_.U8(Code(tail.system ? RecordType::SystemClassWithMembersAndTypes
                                    : RecordType::ClassWithMembersAndTypes));
            io_.Id(id);
            Fixed(tail.bytes);
        } else {
            io_.U8(Code(RecordType::ClassWithId));
            io_.Id(id);
            io_.Id(meta);
        }
    }

    // A value of a member, pair or array, in place or as a reference.
    template <class T>
    void Value(T& v) {
        using U = std::remove_const_t<T>;
        if constexpr (std::is_same_v<U, std::int32_t>)
            io_.I32(v);
        else if constexpr (std::is_same_v<U, bool>)
            io_.Bool(v);
        else if constexpr (std::is_same_v<U, ItemID>)
            Item(v);
        else if constexpr (IsMap<U>::value)
            Ref<U, &Walker::Map<U>>(v);
        else if constexpr (IsVector<U>::value)
            Ref<U, &Walker::List<U>>(v);
        else
            Ref<U, &Walker::RecordLater<U>>(v);
    }

    // An enumeration value: a value type, written in place with an id of its own (negative).
    template <class T>
    void Item(T& id) {
        Header<ItemID>(-Fresh());
        io_.Item(id);
    }

    template <class R>
    void Record(Held<R>& r, std::int32_t id) {
        Header<R>(id);
        ForEachMember(r, [this](std::string_view, auto& member) { this->Value(member); });
    }
    template <class R>
    void RecordLater(Held<R>& r, std::int32_t id, std::size_t) {
        Record<R>(r, id);
    }

    template <class E>
    void ArrayHeader(std::int32_t id, std::size_t length, std::string_view element) {
        if constexpr (std::is_same_v<E, std::int32_t>) {
            io_.U8(Code(RecordType::ArraySinglePrimitive));
            io_.Id(id);
            io_.Fixed32(static_cast<std::int32_t>(length));
            io_.U8(static_cast<std::uint8_t>(PrimitiveType::Int32));
        } else {
            io_.U8(Code(RecordType::BinaryArray));
            io_.Id(id);
            io_.U8(0);  // single dimension
            io_.Fixed32(1);
            io_.Fixed32(static_cast<std::int32_t>(length));
            Fixed(element);
        }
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

    // List`1: _items (the shared empty array, or one of the capacity Adds from empty leave), _size,
    // _version. Reading learns the size from _size, just after the _items reference.
    template <class L>
    void List(Held<L>& items, std::int32_t id, std::size_t) {
        using E = typename L::value_type;
        Header<L>(id);
        std::size_t size = items.size();
        if constexpr (kReading) {
            size = io_.Count(io_.Peek32(5), LeastElement<E>());
            items.resize(size);
        }
        if (size == 0)
            Shared<EmptyArray<E>, &Walker::EmptyArrayRecord<E>>();
        else
            Ref<L, &Walker::Array<L>>(items);
        io_.Fixed32(static_cast<std::int32_t>(size));
        io_.Fixed32(static_cast<std::int32_t>(size));
    }

    template <class E>
    void EmptyArrayRecord(std::int32_t id) {
        ArrayHeader<E>(id, 0, ElementBytes<E>());
    }

    // The list's entries up to its capacity: ints and enumeration values in place (the padding holds
    // 0), records as references with null padding.
    template <class L>
    void Array(Held<L>& items, std::int32_t id, std::size_t) {
        using E = typename L::value_type;
        const std::size_t capacity = static_cast<std::size_t>(StandardTypes::ListCapacity(items.size()));
        ArrayHeader<E>(id, capacity, ElementBytes<E>());
        if constexpr (StoredRecord<E>) {
            for (auto& item : items) Ref<E, &Walker::RecordLater<E>>(item);
            Nulls(capacity - items.size());
        } else {
            for (auto& item : items) Value(item);
            for (std::size_t i = items.size(); i < capacity; ++i) {
                if constexpr (std::is_same_v<E, ItemID>) Header<ItemID>(-Fresh());
                io_.Fixed32(0);
            }
        }
    }

    // Dictionary`2: Version, Comparer (one object per key type), HashSize, and KeyValuePairs once it
    // held an entry. Reading takes the entry count from Version, as this writer stores it.
    template <class M>
    void Map(Held<M>& map, std::int32_t id, std::size_t) {
        using K = typename M::key_type;
        using V = typename M::mapped_type;
        std::size_t size = map.size();
        bool full = size > 0;
        if constexpr (kReading) full = meta_[ClassIndex<M>()] != 0 || io_.Ahead(5, Tail<M>().bytes);
        if (full)
            Header<M>(id);
        else
            Header<EmptyMap<M>>(id);
        if constexpr (kReading) {
            std::int32_t version = 0;
            io_.I32(version);
            size = io_.Count(version, LeastPair<K, V>());
        } else {
            io_.Fixed32(static_cast<std::int32_t>(size));
        }
        Shared<Comparer<K>, &Walker::ComparerRecord<K>>();
        io_.Fixed32(StandardTypes::HashSize(size));
        if (full != (size > 0)) throw Mismatch{};
        if (full) Ref<M, &Walker::Pairs<M>>(map, size);
    }

    template <class K>
    void ComparerRecord(std::int32_t id) {
        Header<Comparer<K>>(id);
    }

    template <class M>
    void Pairs(Held<M>& map, std::int32_t id, std::size_t size) {
        using K = typename M::key_type;
        using V = typename M::mapped_type;
        ArrayHeader<Pair<K, V>>(id, size, PairElementBytes<K, V>());
        if constexpr (kReading) {
            std::vector<std::pair<K, V>> pairs(size);
            for (auto& [key, value] : pairs) {
                Header<Pair<K, V>>(-Fresh());
                Value(key);
                Value(value);
            }
            map = M(pairs.begin(), pairs.end());
        } else {
            for (const auto& [key, value] : map) {
                Header<Pair<K, V>>(-Fresh());
                Value(key);
                Value(value);
            }
        }
    }

    IO& io_;
    Data& d_;
    std::int32_t next_ = 1;
    std::array<std::int32_t, kMaxClasses> meta_{};
    std::array<std::int32_t, kMaxClasses> shared_{};
    std::deque<Pending> queue_;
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
