// savetool: the save inspector.
//   savetool dump FILE                      every MS-NRBF stream of a file as JSON (StoredFileJson);
//                                           stale bytes and a damaged trailer are warned about
//   savetool encode JSON FILE               what dump printed (edited or not) back to FILE, written
//                                           atomically, the previous copy kept as .bak
//   savetool check FILE                     decode, encode again and compare: whether a hand edit
//                                           through dump and encode keeps every other byte
//   savetool show [--data-dir DIR]          the profile of the persistent-data folder, by member name
//   savetool set ITEM VALUE [--data-dir DIR]  one counter of that profile (ITEM by name or number),
//                                           written back atomically, the previous copy kept as .bak
//   savetool skill SKILL unlock [--data-dir DIR]   unlocks a battle skill (CAB, GUN, ICE, BALL) and
//                                                  selects it, as unlocking on the card screen does
//   savetool skill SKILL level N [--data-dir DIR]  sets its upgrade level (1 to 100); both written
//                                                  back as set writes
// A file that cannot be read or decoded ends with the reader's message and exit code 1, and so does
// a check that finds a difference; wrong usage ends with exit code 2. The profile is read as stored:
// nothing is repaired or added. Reading needs no write access to the folder.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ProfileJson.h"
#include "StoredFileJson.h"
#include "app/Game.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/PersistentData.h"
#include "profile/DataPersistent.h"
#include "profile/SkillTable.h"
#include "profile/User.h"
#include "profile/UserDataFormat.h"

namespace {
namespace fs = std::filesystem;

constexpr int kBadFile = 1;
constexpr int kBadUsage = 2;

constexpr std::string_view kUsage =
    "usage: savetool dump FILE\n"
    "       savetool encode JSON FILE\n"
    "       savetool check FILE\n"
    "       savetool show [--data-dir DIR]\n"
    "       savetool set ITEM VALUE [--data-dir DIR]\n"
    "       savetool skill CAB|GUN|ICE|BALL unlock [--data-dir DIR]\n"
    "       savetool skill CAB|GUN|ICE|BALL level N [--data-dir DIR]\n";

struct Failure {
    int code;
    std::string message;
};

struct Arguments {
    std::string command;
    std::vector<std::string> positional;
    std::optional<fs::path> dataDir;
    bool help = false;
};

Arguments Parse(int argc, char** argv) {
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            args.help = true;
        } else if (arg == "--data-dir") {
            if (i + 1 >= argc) throw Failure{kBadUsage, "--data-dir needs a folder"};
            args.dataDir = argv[++i];
        } else if (arg.starts_with("--data-dir=")) {
            args.dataDir = std::string(arg.substr(11));
        } else if (arg.starts_with("-") && arg.size() > 1 &&
                   !std::isdigit(static_cast<unsigned char>(arg[1]))) {
            // "-5" is a value (counters and ItemID numbers may be negative), not an option.
            throw Failure{kBadUsage, "unknown option " + std::string(arg)};
        } else if (args.command.empty()) {
            args.command = arg;
        } else {
            args.positional.emplace_back(arg);
        }
    }
    return args;
}

void Expect(const Arguments& args, std::size_t count) {
    if (args.positional.size() != count)
        throw Failure{kBadUsage, args.command + " takes " + std::to_string(count) + " argument" +
                                     (count == 1 ? "" : "s")};
}

std::string ReadWhole(const fs::path& file) {
    engine::AtomicFile::ReadResult read = engine::AtomicFile::Read(file, DataPersistent::kReadLimit);
    if (!read) throw Failure{kBadFile, read.error};
    return std::move(read.bytes);
}

std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

template <class Decode>
auto DecodeOrFail(const fs::path& file, const std::string& bytes, Decode decode) {
    try {
        return decode(Bytes(bytes));
    } catch (const std::exception& e) {
        throw Failure{kBadFile, file.string() + ": " + e.what()};
    }
}

// Named, not prepared: a folder the tool may only read (or that does not exist) stays as it is.
fs::path ProfileFile(const Arguments& args) {
    const fs::path folder = args.dataDir ? *args.dataDir : engine::PersistentData::DefaultFolder();
    if (folder.empty())
        throw Failure{kBadFile, "no persistent-data folder: neither XDG_DATA_HOME nor HOME is set"};
    return folder / std::string(User::UserDataPath);
}

UserData ReadProfile(const fs::path& file) {
    const std::string bytes = ReadWhole(file);
    return DecodeOrFail(file, bytes, [](auto span) { return DataPersistent::Decode<UserData>(span, false); });
}

void WriteFile(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    const auto written = engine::AtomicFile::Write(
        file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
        {.sync = true, .keepBackup = true});
    if (!written && written.path.empty()) throw Failure{kBadFile, written.error};
}

// The profile as the game stores it: sealed with its checksum, the copy it replaces kept as .bak.
void WriteProfile(const fs::path& file, const UserData& data) {
    std::vector<std::uint8_t> encoded = UserDataFormat::Encode(data);
    ChecksumTrailer::Seal(encoded);
    WriteFile(file, encoded);
}

std::optional<std::int32_t> ParseInt(const std::string& text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void Warn(const fs::path& file, const std::vector<std::string>& warnings) {
    for (const std::string& warning : warnings)
        std::cerr << "savetool: warning: " << file.string() << ": " << warning << "\n";
}

void Print(const nlohmann::ordered_json& json) {
    // Strings from a foreign stream need not be valid UTF-8; show them rather than fail.
    std::cout << json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
}

// Every stream of the file, its warnings already told.
StoredFileJson::Dump DumpOf(const fs::path& file, const std::string& bytes) {
    auto dump = DecodeOrFail(file, bytes, [](auto span) { return StoredFileJson::FromBytes(span); });
    Warn(file, dump.warnings);
    return dump;
}

int Dump(const Arguments& args) {
    Expect(args, 1);
    const fs::path file = args.positional[0];
    Print(DumpOf(file, ReadWhole(file)).json);
    return 0;
}

int Encode(const Arguments& args) {
    Expect(args, 2);
    const fs::path json = args.positional[0], file = args.positional[1];
    const std::string text = ReadWhole(json);
    std::vector<std::uint8_t> bytes;
    try {
        bytes = StoredFileJson::ToBytes(nlohmann::ordered_json::parse(text));
    } catch (const std::exception& e) {
        throw Failure{kBadFile, json.string() + ": " + e.what()};
    }
    WriteFile(file, bytes);
    std::cout << file.string() << ": " << bytes.size() << " bytes\n";
    return 0;
}

int Check(const Arguments& args) {
    Expect(args, 1);
    const fs::path file = args.positional[0];
    const std::string bytes = ReadWhole(file);
    const auto dump = DumpOf(file, bytes);
    std::vector<std::uint8_t> again;
    try {
        // Through the printed text, as a hand edit goes.
        again = StoredFileJson::ToBytes(nlohmann::ordered_json::parse(dump.json.dump()));
    } catch (const std::exception& e) {
        throw Failure{kBadFile, file.string() + ": does not encode again: " + e.what()};
    }
    const std::span<const std::uint8_t> before = Bytes(bytes);
    const auto differs = std::mismatch(before.begin(), before.end(), again.begin(), again.end()).first;
    const std::size_t count = dump.json["streams"].size();
    const std::string streams = std::to_string(count) + (count == 1 ? " stream" : " streams") +
                                (dump.json.contains("trailer") ? " and a checksum trailer" : "");
    if (differs == before.end() && again.size() == before.size()) {
        std::cout << file.string() << ": " << streams << "; encodes back to the same " << before.size()
                  << " bytes\n";
        return 0;
    }
    throw Failure{kBadFile, file.string() + ": " + streams + "; encoded again it differs from byte " +
                                std::to_string(differs - before.begin()) + " (" +
                                std::to_string(before.size()) + " bytes, encoded again " +
                                std::to_string(again.size()) + ")"};
}

int Show(const Arguments& args) {
    Expect(args, 0);
    Print(ProfileJson::FromUserData(ReadProfile(ProfileFile(args))));
    return 0;
}

int Set(const Arguments& args) {
    Expect(args, 2);
    const std::optional<ItemID> item = ParseItemID(args.positional[0]);
    if (!item) throw Failure{kBadUsage, "no item named " + args.positional[0]};
    const std::string& text = args.positional[1];
    const std::optional<std::int32_t> value = ParseInt(text);
    if (!value) throw Failure{kBadUsage, "the value must be a 32-bit integer, not " + text};

    const fs::path file = ProfileFile(args);
    UserData data = ReadProfile(file);
    const auto old = data.items.find(*item);
    const std::string before = old == data.items.end() ? "absent" : std::to_string(old->second);
    data.items[*item] = *value;
    WriteProfile(file, data);
    std::cout << ToString(*item) << ": " << before << " -> " << *value << " (" << file.string() << ")\n";
    return 0;
}

// The four battle skills of the skill table (its first row, Skill_None, is no skill).
std::optional<ItemID> ParseSkill(const std::string& name) {
    for (const SkillInfo& row : SkillTable::dictSkillsInfo)
        if (row.id != ItemID::Skill_None && ToString(row.id) == name) return row.id;
    return std::nullopt;
}

int Skill(const Arguments& args) {
    if (args.positional.size() < 2) throw Failure{kBadUsage, "skill takes a skill and unlock, or level N"};
    const std::string& name = args.positional[0];
    const std::optional<ItemID> skill = ParseSkill(name);
    if (!skill) throw Failure{kBadUsage, "no skill named " + name + " (CAB, GUN, ICE or BALL)"};
    const std::string& action = args.positional[1];
    std::optional<std::int32_t> level;
    if (action == "level") {
        if (args.positional.size() != 3) throw Failure{kBadUsage, "skill " + name + " level takes a level"};
        level = ParseInt(args.positional[2]);
        if (!level || *level < 1 || *level > UserSkill::MaxSkillLevel)
            throw Failure{kBadUsage, "the level must be a whole number from 1 to " +
                                         std::to_string(UserSkill::MaxSkillLevel) + ", not " +
                                         args.positional[2]};
    } else if (action != "unlock" || args.positional.size() != 2) {
        throw Failure{kBadUsage, "unknown skill command " + action + " (unlock, or level N)"};
    }

    const fs::path file = ProfileFile(args);
    UserData data = ReadProfile(file);
    auto record = std::ranges::find(data.skills, *skill, &UserSkill::id);
    // A profile from before the skill existed gets its fresh record, as loading it in the game would.
    if (record == data.skills.end()) record = data.skills.insert(data.skills.end(), UserSkill(*skill));
    std::string change;
    if (level) {
        change = "level " + std::to_string(record->currentLevel) + " -> " + std::to_string(*level);
        record->currentLevel = *level;
    } else {
        change = std::string(record->unlocked ? "already unlocked" : "unlocked") + ", selected";
        record->unlocked = true;
        data._usingSkill = *skill;  // unlocking selects the skill, which lets the units wait for it
    }
    WriteProfile(file, data);
    std::cout << name << ": " << change << " (" << file.string() << ")\n";
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    engine::PersistentData::SetFolderName(Game::kDataFolderName);  // the game's own files
    try {
        const Arguments args = Parse(argc, argv);
        if (args.help) {
            std::cout << kUsage;
            return 0;
        }
        if (args.command == "dump" && !args.dataDir) return Dump(args);
        if (args.command == "encode" && !args.dataDir) return Encode(args);
        if (args.command == "check" && !args.dataDir) return Check(args);
        if (args.command == "show") return Show(args);
        if (args.command == "set") return Set(args);
        if (args.command == "skill") return Skill(args);
        throw Failure{kBadUsage,
                      args.command.empty() ? "no command given"
                      : args.command == "dump" || args.command == "encode" || args.command == "check"
                          ? args.command + " takes files, not --data-dir"
                          : "unknown command " + args.command};
    } catch (const Failure& failure) {
        std::cerr << "savetool: " << failure.message << "\n";
        if (failure.code == kBadUsage) std::cerr << kUsage;
        return failure.code;
    }
}
