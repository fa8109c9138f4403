#include "profile/DataPersistent.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/PersistentData.h"

namespace {
namespace fs = std::filesystem;
using engine::AtomicFile;
using engine::Log;

enum class Outcome { Read, Missing, Failed };

// One copy: read it whole and decode it. `why` gets the reason of a failure.
Outcome TryCopy(const fs::path& file, const std::function<void(std::span<const std::uint8_t>)>& decode,
                std::string& why) {
    const AtomicFile::ReadResult read = AtomicFile::Read(file, DataPersistent::kReadLimit);
    if (read.missing) return Outcome::Missing;
    if (!read) {
        why = read.error;
        return Outcome::Failed;
    }
    try {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(read.bytes.data());
        decode(std::span<const std::uint8_t>(bytes, read.bytes.size()));
        return Outcome::Read;
    } catch (const std::exception& e) {
        why = file.string() + ": " + e.what();
        return Outcome::Failed;
    }
}

// Answers false when the file is still where it was.
bool MoveAside(const fs::path& file, DataPersistent::ReadReport& report) {
    const AtomicFile::Result aside = AtomicFile::MoveAside(file);
    if (!aside) {
        Log::Error(aside.error + "; it is kept as it is and nothing will be saved over it");
        return false;
    }
    Log::Warning("Moved the unreadable " + file.string() + " aside as " + aside.path.string());
    report.movedAside.push_back(aside.path);
    return true;
}
}  // namespace

fs::path DataPersistent::FullPath(std::string_view path, bool saveInPersistentFolder) {
    return saveInPersistentFolder ? engine::PersistentData::PathOf(path) : fs::path(path);
}

void DataPersistent::Read(std::string_view path, bool saveInPersistentFolder, const Decode& decode,
                          ReadReport* out) {
    ReadReport local;
    ReadReport& report = out ? *out : local;
    report = {};
    try {
        report.file = FullPath(path, saveInPersistentFolder);
    } catch (const std::exception& e) {
        report.failure = e.what();
        Log::Error(report.failure);
        return;
    }
    const fs::path backup = AtomicFile::BackupPath(report.file);

    std::string why;
    const Outcome main = TryCopy(report.file, decode, why);
    if (main == Outcome::Read) return;
    if (main == Outcome::Failed) {
        report.failure = why;
        Log::Error(why);
        if (!MoveAside(report.file, report)) report.canSave = false;
    }

    // Also when the main file is missing: a run that moved it aside may have ended before saving.
    why.clear();
    const Outcome previous = TryCopy(backup, decode, why);
    if (previous == Outcome::Read) {
        report.fromBackup = true;
        Log::Warning("Read the previous copy " + backup.string());
        return;
    }
    if (previous == Outcome::Failed) {
        report.failure += (report.failure.empty() ? "" : "; ") + why;
        Log::Error(why);
        if (!MoveAside(backup, report)) report.canSave = false;
    }
}

bool DataPersistent::Save(std::string_view path, bool saveInPersistentFolder, const Encode& encode) {
    fs::path file;
    try {
        file = FullPath(path, saveInPersistentFolder);
        const std::vector<std::uint8_t> bytes = encode();
        const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        const AtomicFile::Result written = AtomicFile::Write(file, data, {.sync = true, .keepBackup = true});
        if (!written && written.path.empty()) {
            Log::Error("Saving " + file.string() + " failed: " + written.error);
            return false;
        }
        // The new content is in place; only its survival of a power cut is in doubt.
        if (!written) Log::Warning(written.error);
    } catch (const std::exception& e) {
        Log::Error("Saving " + (file.empty() ? std::string(path) : file.string()) + " failed: " + e.what());
        return false;
    }
    Log::Info("Saving " + file.string() + " success!");
    return true;
}
