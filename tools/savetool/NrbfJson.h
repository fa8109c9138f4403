#pragma once
// Any MS-NRBF stream as JSON and back, for reading a stored file by eye and editing it by hand: the
// root, the libraries and the objects and arrays of the stream in a flat list, each with its "node"
// number. A reference prints as {"$ref": n}, naming the record with "node": n, so shared objects and
// cycles print once. Value types (enumeration values, key/value pairs, structs) print inside the
// record that holds them, to a small depth, so the output's nesting stays shallow whatever the
// stream holds (one printed in the flat list says "inlined": true).
//
// Member types print with the first record of each class and with any record of it whose types
// differ; a record without them ("typed": false) has none. A type is "Primitive Int32",
// "SystemClass <name>", "Class <name> (library <id>)", "Object", "String", ... Values in members and
// elements declared with a primitive type print as JSON numbers, booleans and strings; the kinds
// JSON has no form for are tagged ({"$char": "x"}, {"$decimal": "1.5"}, {"$dateTime": ticks,
// "kind": 1}, {"$timeSpan": ticks}); a float that is not finite prints as the text "NaN" or
// "Infinity". Where the declared type does not fix the primitive (Object members, untyped records,
// method messages) a primitive is tagged with its type ({"$Int64": 5}); a string object prints as
// {"$string": "text", "id": 7} (its object id, so that shared strings stay shared).
//
// ToDocument reads that form back; FromDocument then ToDocument gives a document the writer turns
// into the same bytes the stream had, for streams the runtime wrote (the save inspector's check
// says whether another writer's stream survives the trip). A NaN's payload bits are not kept.
#include <nlohmann/json.hpp>

#include "engine/nrbf/Document.h"

class NrbfJson {
public:
    static nlohmann::ordered_json FromDocument(const engine::nrbf::Document& doc);
    // Throws std::runtime_error naming what does not fit (the node, member or field).
    static engine::nrbf::Document ToDocument(const nlohmann::ordered_json& json);
};
