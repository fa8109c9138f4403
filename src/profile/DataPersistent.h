#pragma once
// Reading and saving the game's stored records (the profile, and later the timers, the shop and the
// collection), each one MS-NRBF stream in one file. A record type names its stored form as
// `T::Format`, with `static T Decode(std::span<const uint8_t>)` (throwing on anything it cannot
// read) and `static std::vector<uint8_t> Encode(const T&)`.
//
// A stored file is a player's progress, so neither a crash nor a damaged file may cost it:
// - Saving writes the whole file atomically (temporary file, flush, fsync, rename) and keeps the
//   copy it replaces as "<name>.bak". A failed save (full storage, read-only folder) is logged with
//   the file's name and the reason, leaves the old file as it was, and never throws: the game plays
//   on with what it holds in memory.
// - Reading a file that cannot be decoded moves it aside ("<name>.corrupt-<UTC time>", logged), so
//   that the next save can neither overwrite it nor make it the backup, and then tries the backup.
//   A backup that cannot be decoded either is moved aside too. Only when no copy can be read does
//   the caller start over, and its first save then finds no bad file in the way.
// - A file that cannot be decoded and cannot be moved aside either (the folder refuses the rename)
//   must not be overwritten: the report says so and the caller stops saving for the run.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class DataPersistent {
public:
    // What a read found, for the caller's decisions and for tests.
    struct ReadReport {
        std::filesystem::path file;
        // Why the main file (and the backup, when it was tried) could not be used; empty when the
        // main file was read, or was simply missing.
        std::string failure;
        bool fromBackup = false;
        // Files moved aside, with their new names.
        std::vector<std::filesystem::path> movedAside;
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
            [&record](std::span<const std::uint8_t> bytes) { record = T::Format::Decode(bytes); }, report);
        return record;
    }

    // Does nothing for no record. Answers whether the file now holds the record.
    template <class T>
    static bool SaveData(std::string_view path, const T* data, bool saveInPersistentFolder) {
        if (!data) return false;
        return Save(path, saveInPersistentFolder, [data] { return T::Format::Encode(*data); });
    }

    // The file a path names (see ReadDataExist); throws when there is no persistent-data folder.
    static std::filesystem::path FullPath(std::string_view path, bool saveInPersistentFolder);

    // Bound on a stored file's size: far above any real record, far below what would hurt.
    static constexpr std::size_t kReadLimit = 16u << 20;

private:
    using Decode = std::function<void(std::span<const std::uint8_t>)>;
    using Encode = std::function<std::vector<std::uint8_t>()>;

    static void Read(std::string_view path, bool saveInPersistentFolder, const Decode& decode,
                     ReadReport* report);
    static bool Save(std::string_view path, bool saveInPersistentFolder, const Encode& encode);
};
