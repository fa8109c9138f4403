#pragma once
// Reading and saving the game's stored records (the profile, and later the timers, the shop and the
// collection), each one MS-NRBF stream in one file. A record type names its stored form as
// `T::Format`, with `static T Decode(std::span<const uint8_t>)` (throwing on anything it cannot
// read) and `static std::vector<uint8_t> Encode(const T&)`; a record with `void Repair()` is
// repaired as part of decoding (records its build added, values out of their range).
//
// A stored file is a player's progress, so neither a crash nor a damaged file may cost it:
// - Saving writes the whole file atomically (temporary file, flush, fsync, rename) and keeps the
//   copy it replaces as "<name>.bak". The stream is sealed with a checksum trailer
//   (ChecksumTrailer) that .NET's reader never sees. A failed save (full storage, read-only
//   folder) is logged with the file's name and the reason, leaves the old file as it was, and never
//   throws: the game plays on with what it holds in memory, and SaveFailure() says why until a save
//   of that file works again (the game shows a notice meanwhile).
// - Reading removes the temporaries of writes a killed process left, then opens the file: a trailer
//   that does not match, or a stream that cannot be decoded, makes it damaged. A damaged file is
//   moved aside ("<name>.corrupt-<UTC time>", logged), so that the next save can neither overwrite
//   it nor make it the backup, and then the backup is tried. A backup that cannot be decoded either
//   is moved aside too. Only when no copy can be read does the caller start over, and its first
//   save then finds no bad file in the way.
// - A file that cannot be decoded and cannot be moved aside either (the folder refuses the rename)
//   must not be overwritten: the report says so and the caller stops saving for the run.
//
//     std::optional<UserData> stored = DataPersistent::ReadDataExist<UserData>("UserDataPath", true);
//     UserData fromBytes = DataPersistent::Decode<UserData>(fileBytes);  // throws FormatError
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "profile/ChecksumTrailer.h"

class DataPersistent {
public:
    // What a read found, for the caller's decisions and for tests.
    struct ReadReport {
        std::filesystem::path file;
        // Why the main file (and the backup, when it was tried) could not be used; empty when the
        // main file was read, or was simply missing.
        std::string failure;
        bool fromBackup = false;
        // The copy read carried a matching checksum trailer.
        bool sealed = false;
        // Bytes after the stream of the copy read (a file rewritten without truncation).
        std::size_t staleBytes = 0;
        // Files moved aside, with their new names.
        std::vector<std::filesystem::path> movedAside;
        // Temporaries of interrupted writes, removed.
        std::vector<std::filesystem::path> temporariesRemoved;
        // False when a file that could not be read is still in the way: saving would destroy it.
        bool canSave = true;
    };

    // `path` is a file name; with saveInPersistentFolder it is taken inside the persistent-data
    // folder, otherwise as it is. Answers the record, or nothing (no file, or no readable copy);
    // every failure is logged, none is thrown.
    template <class T>
    static std::optional<T> ReadDataExist(std::string_view path, bool saveInPersistentFolder,
                                          ReadReport* report = nullptr) {
        std::optional<T> record;
        Read(
            path, saveInPersistentFolder,
            [&record](std::span<const std::uint8_t> stream) { record = DecodeStream<T>(stream, true); },
            report);
        return record;
    }

    // A stored file's bytes to its record, as a load does it (without the files around it): the
    // trailer checked, the stream decoded, the record repaired unless `repair` is false (tools that
    // show what is stored). Throws engine::nrbf::FormatError.
    template <class T>
    static T Decode(std::span<const std::uint8_t> file, bool repair = true) {
        return DecodeStream<T>(ChecksumTrailer::Open(file).stream, repair);
    }

    // Does nothing for no record. Answers whether the file now holds the record.
    template <class T>
    static bool SaveData(std::string_view path, const T* data, bool saveInPersistentFolder) {
        if (!data) return false;
        return Save(path, saveInPersistentFolder, [data] {
            std::vector<std::uint8_t> bytes = T::Format::Encode(*data);
            ChecksumTrailer::Seal(bytes);
            return bytes;
        });
    }

    // The file a path names (see ReadDataExist); throws when there is no persistent-data folder.
    static std::filesystem::path FullPath(std::string_view path, bool saveInPersistentFolder);

    // Why saving fails, for the notice the game shows: empty once every file that failed has been
    // saved again. A caller that refuses to save (see ReadReport::canSave) reports it here too.
    static std::string SaveFailure();
    static void ReportSaveRefused(const std::filesystem::path& file, std::string why);
    // For a caller about to save the file `report` read: true when that read left an unreadable file
    // in the way (canSave false), after reporting the refusal (logged once, `logged` remembers) with
    // what the game does meanwhile, e.g. "playing on without saving". The caller then saves nothing.
    static bool RefuseSave(const ReadReport& report, bool& logged, std::string_view meanwhile);
    // Tests: forget the failures.
    static void ResetSaveFailures();

    // Bound on a stored file's size: far above any real record, far below what would hurt.
    static constexpr std::size_t kReadLimit = 16u << 20;

private:
    using DecodeCall = std::function<void(std::span<const std::uint8_t>)>;
    using EncodeCall = std::function<std::vector<std::uint8_t>()>;

    template <class T>
    static T DecodeStream(std::span<const std::uint8_t> stream, bool repair) {
        T record = T::Format::Decode(stream);
        if constexpr (requires { record.Repair(); })
            if (repair) record.Repair();
        return record;
    }

    static void Read(std::string_view path, bool saveInPersistentFolder, const DecodeCall& decode,
                     ReadReport* report);
    static bool Save(std::string_view path, bool saveInPersistentFolder, const EncodeCall& encode);
};
