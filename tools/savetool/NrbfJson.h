#pragma once
// Any MS-NRBF stream as JSON, for reading a stored file by eye: the root, the libraries and the
// objects and arrays of the stream in a flat list, each with its "node" number. A reference prints
// as {"$ref": n}, naming the record with "node": n, so shared objects and cycles print once.
// Value types (enumeration values, key/value pairs, structs) print inside the record that holds
// them, to a small depth, so the output's nesting stays shallow whatever the stream holds.
// Member types print with the first record of each class. Primitives print as JSON numbers, booleans and
// strings; the kinds JSON has no form for are tagged
// ({"$char": "x"}, {"$decimal": "1.5"}, {"$dateTime": ticks, "kind": 1}, {"$timeSpan": ticks}); a
// float that is not finite prints as the text "NaN" or "Infinity".
#include <nlohmann/json.hpp>

#include "engine/nrbf/Document.h"

class NrbfJson {
public:
    static nlohmann::ordered_json FromDocument(const engine::nrbf::Document& doc);
    // A primitive value; a reference prints as {"$ref": n}.
    static nlohmann::ordered_json FromValue(const engine::nrbf::Value& value);
};
