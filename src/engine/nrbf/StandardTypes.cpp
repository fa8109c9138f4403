#include "engine/nrbf/StandardTypes.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace engine::nrbf {

namespace {
// HashHelpers.primes of the runtime's collections.
constexpr std::array<int32_t, 72> kPrimes = {
    3,       7,       11,      17,      23,      29,     37,      47,      59,      71,      89,
    107,     131,     163,     197,     239,     293,    353,     431,     521,     631,     761,
    919,     1103,    1327,    1597,    1931,    2333,   2801,    3371,    4049,    4861,    5839,
    7013,    8419,    10103,   12143,   14591,   17519,  21023,   25229,   30293,   36353,   43627,
    52361,   62851,   75431,   90523,   108631,  130363, 156437,  187751,  225307,  270371,  324449,
    389357,  467237,  560689,  672827,  807403,  968897, 1162687, 1395263, 1674319, 2009191, 2411033,
    2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
constexpr int32_t kHashPrime = 101;

bool IsPrime(int32_t n) {
    if (n % 2 == 0) return n == 2;
    for (int32_t d = 3; static_cast<int64_t>(d) * d <= n; d += 2)
        if (n % d == 0) return false;
    return true;
}

std::string Generic(std::string_view name, std::initializer_list<const TypeRef*> args) {
    std::string s(name);
    s += '[';
    bool first = true;
    for (const TypeRef* a : args) {
        if (!first) s += ',';
        first = false;
        s += '[' + a->QualifiedName() + ']';
    }
    return s + ']';
}
}  // namespace

std::string StandardTypes::LibraryName(std::string_view library) {
    if (library.empty() || library == "mscorlib" || library.starts_with("mscorlib,")) return {};
    if (library.find(',') != std::string_view::npos) return std::string(library);
    return std::string(library) + ", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
}

std::string StandardTypes::SystemName(PrimitiveType p) {
    if (p == PrimitiveType::None || p == PrimitiveType::Null) throw std::invalid_argument("no system type");
    return "System." + std::string(Name(p));
}

TypeRef StandardTypes::List(const TypeRef& element) {
    return TypeRef::Named(Generic("System.Collections.Generic.List`1", {&element}), CoreLibrary);
}

TypeRef StandardTypes::Dictionary(const TypeRef& key, const TypeRef& value) {
    return TypeRef::Named(Generic("System.Collections.Generic.Dictionary`2", {&key, &value}), CoreLibrary);
}

TypeRef StandardTypes::KeyValuePair(const TypeRef& key, const TypeRef& value) {
    return TypeRef::Named(Generic("System.Collections.Generic.KeyValuePair`2", {&key, &value}), CoreLibrary,
                          true);
}

TypeRef StandardTypes::Comparer(const TypeRef& key) {
    // What EqualityComparer<T>.Default is for each kind of key: primitives and strings implement
    // IEquatable<T>, enumerations of Int32 have their own comparer.
    const bool equatable = key.member.kind == BinaryType::Primitive || key.member.kind == BinaryType::String;
    const std::string_view name = key.isEnum  ? "System.Collections.Generic.EnumEqualityComparer`1"
                                  : equatable ? "System.Collections.Generic.GenericEqualityComparer`1"
                                              : "System.Collections.Generic.ObjectEqualityComparer`1";
    return TypeRef::Named(Generic(name, {&key}), CoreLibrary);
}

int32_t StandardTypes::ListCapacity(size_t count) {
    if (count == 0) return 0;
    size_t capacity = 4;
    while (capacity < count) capacity *= 2;
    if (capacity > 0x7FFFFFC7) throw std::invalid_argument("list too long");
    return static_cast<int32_t>(capacity);
}

int32_t StandardTypes::HashSize(size_t count) {
    if (count == 0) return 0;
    // The first Add makes 3 buckets; an Add into a full table grows it to the prime >= twice the count.
    int32_t size = Prime(0);
    while (static_cast<size_t>(size) < count) size = Prime(2 * size);
    return size;
}

int32_t StandardTypes::Prime(int32_t min) {
    if (min < 0) throw std::invalid_argument("negative capacity");
    auto it = std::lower_bound(kPrimes.begin(), kPrimes.end(), min);
    if (it != kPrimes.end()) return *it;
    for (int32_t i = min | 1; i < 0x7FFFFFFF; i += 2)
        if (IsPrime(i) && (i - 1) % kHashPrime != 0) return i;
    return min;
}

}  // namespace engine::nrbf
