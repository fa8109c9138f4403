#include "profile/ScheduleTaskFormat.h"

#include <string>

#include "engine/nrbf/FormatError.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"
#include "profile/StoredMember.h"

namespace {
using namespace engine::nrbf;

constexpr std::string_view kLibrary = "Assembly-CSharp";
constexpr std::string_view kRecord = "ScheduleTask";
}  // namespace

std::vector<std::uint8_t> ScheduleTaskFormat::Encode(const Tasks& tasks) {
    Writer w;
    const ClassType id = Writer::Enum("ScheduleID", kLibrary);
    const ClassType task = Writer::Class(std::string(kRecord), kLibrary,
                                         {{"id", id},
                                          {"startTime", TypeRef::Int64()},
                                          {"started", TypeRef::Boolean()},
                                          {"usedPeriodCount", TypeRef::Int32()},
                                          {"onlineSeconds", TypeRef::Double()}});
    std::vector<Value> items;
    items.reserve(tasks.list.size());
    for (const ScheduleTask& t : tasks.list)
        items.push_back(w.New(task, {w.EnumValue(id, static_cast<std::int32_t>(t.id)), t.startTime, t.started,
                                     t.usedPeriodCount, t.onlineSeconds}));
    return w.Finish(w.List(task, std::move(items)));
}

ScheduleTaskFormat::Tasks ScheduleTaskFormat::Decode(std::span<const std::uint8_t> bytes) {
    const Document doc = Reader::ReadStream(bytes).document;
    const ClassRecord* root = doc.FindClass(doc.root);
    if (!root || !root->name.starts_with("System.Collections.Generic.List`1"))
        throw FormatError("the root is " + (root ? root->name : std::string("null")) +
                          ", expected a List of " + std::string(kRecord));
    Tasks tasks;
    for (const Value& entry : doc.ListItems(doc.root)) {
        const ClassRecord* record = doc.FindClass(entry);
        if (!record) continue;
        if (record->name != kRecord)
            throw FormatError("an entry is a " + record->name + ", expected " + std::string(kRecord));
        ScheduleTask t;
        ReadStoredMember(*record, "id",
                         [&](const Value& v) { t.id = static_cast<ScheduleID>(doc.EnumValue(v)); });
        ReadStoredMember(*record, "startTime", [&](const Value& v) { t.startTime = v.AsInt64(); });
        ReadStoredMember(*record, "started", [&](const Value& v) { t.started = v.AsBool(); });
        ReadStoredMember(*record, "usedPeriodCount",
                         [&](const Value& v) { t.usedPeriodCount = v.AsInt32(); });
        ReadStoredMember(*record, "onlineSeconds", [&](const Value& v) { t.onlineSeconds = v.AsDouble(); });
        tasks.list.push_back(t);
    }
    return tasks;
}
