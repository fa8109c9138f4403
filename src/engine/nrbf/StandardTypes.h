#pragma once
// The names and shapes the .NET runtime (mscorlib 4.0) records for its standard types, so that what
// the writer produces reads back in the runtime as List<T>, Dictionary<K,V> and their comparers:
// - List`1: members _items (T[], capacity entries of which the first _size are valid), _size, _version.
// - Dictionary`2: Version, Comparer (GenericEqualityComparer`1 for primitives and strings,
//   EnumEqualityComparer`1 for enumerations, ObjectEqualityComparer`1 otherwise), HashSize (a prime
//   of the runtime's table, 0 before the first entry) and KeyValuePairs (KeyValuePair`2[] of key and
//   value, absent when the map never held an entry).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/nrbf/TypeRef.h"

namespace engine::nrbf {

class StandardTypes {
public:
    static constexpr std::string_view CoreLibrary =
        "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

    // The full library name to record: "" (the runtime's own) for mscorlib, a bare assembly name such
    // as "Assembly-CSharp" gains ", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null" (how an
    // unsigned game assembly is named), and a full name is kept as it is.
    static std::string LibraryName(std::string_view library);
    // "System.Int32" for Int32, and so on.
    static std::string SystemName(PrimitiveType p);

    static TypeRef List(const TypeRef& element);
    static TypeRef Dictionary(const TypeRef& key, const TypeRef& value);
    static TypeRef KeyValuePair(const TypeRef& key, const TypeRef& value);
    static TypeRef Comparer(const TypeRef& key);

    // _items length of a list grown by `count` Adds from empty: 0, 4, 8, 16, ...
    static int32_t ListCapacity(size_t count);
    // HashSize of a dictionary that received `count` Adds from empty.
    static int32_t HashSize(size_t count);
    // The runtime's HashHelpers.GetPrime: the smallest prime of its table (or beyond it) >= min.
    static int32_t Prime(int32_t min);
};

}  // namespace engine::nrbf
