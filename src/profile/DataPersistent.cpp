#include "profile/DataPersistent.h"

#include <exception>
#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/PersistentData.h"

namespace {
namespace fs = std::filesystem;
using engine::AtomicFile;
using engine::Log;

enum class Outcome { Read, Missing, Failed };

struct Copy {
    Outcome outcome = Outcome::Failed;
    std::string why;  // of a failure
    ChecksumTrailer::Opened opened;
};

// One copy: read it whole, check its trailer and decode its stream.
Copy TryCopy(const fs::path& file, const std::function<void(std::span<const std::uint8_t>)>& decode) {
    const AtomicFile::ReadResult read = AtomicFile::Read(file, DataPersistent::kReadLimit);
    if (read.missing) return {Outcome::Missing, {}, {}};
    if (!read) return {Outcome::Failed, read.error, {}};
    try {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(read.bytes.data());
        const ChecksumTrailer::Opened opened =
            ChecksumTrailer::Open(std::span<const std::uint8_t>(bytes, read.bytes.size()));
        decode(opened.stream);
        if (opened.staleBytes > 0)
            Log::Warning(file.string() + ": " + std::to_string(opened.staleBytes) +
                         " bytes after the stream's end are not read (a file rewritten without truncation)");
        return {Outcome::Read, {}, opened};
    } catch (const std::exception& e) {
        return {Outcome::Failed, file.string() + ": " + e.what(), {}};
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

// The files whose last save failed, with the reason.
std::mutex failuresMutex;
std::map<fs::path, std::string> failures;

void NoteSave(const fs::path& file, std::string failure) {
    std::lock_guard lock(failuresMutex);
    if (failure.empty())
        failures.erase(file);
    else
        failures[file] = std::move(failure);
}
}  // namespace

fs::path DataPersistent::FullPath(std::string_view path, bool saveInPersistentFolder) {
    return saveInPersistentFolder ? engine::PersistentData::PathOf(path) : fs::path(path);
}

void DataPersistent::Read(std::string_view path, bool saveInPersistentFolder, const DecodeCall& decode,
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
    report.temporariesRemoved = AtomicFile::RemoveTemporaries(report.file);
    for (const fs::path& left : report.temporariesRemoved)
        Log::Warning("Removed " + left.string() + ", left by a save that was cut short");
    const fs::path backup = AtomicFile::BackupPath(report.file);

    const Copy main = TryCopy(report.file, decode);
    if (main.outcome == Outcome::Read) {
        report.sealed = main.opened.sealed;
        report.staleBytes = main.opened.staleBytes;
        return;
    }
    if (main.outcome == Outcome::Failed) {
        report.failure = main.why;
        Log::Error(main.why);
        if (!MoveAside(report.file, report)) report.canSave = false;
    }

    // Also when the main file is missing: a run that moved it aside may have ended before saving.
    const Copy previous = TryCopy(backup, decode);
    if (previous.outcome == Outcome::Read) {
        report.fromBackup = true;
        report.sealed = previous.opened.sealed;
        report.staleBytes = previous.opened.staleBytes;
        Log::Warning("Read the previous copy " + backup.string());
        return;
    }
    if (previous.outcome == Outcome::Failed) {
        report.failure += (report.failure.empty() ? "" : "; ") + previous.why;
        Log::Error(previous.why);
        if (!MoveAside(backup, report)) report.canSave = false;
    }
}

bool DataPersistent::Save(std::string_view path, bool saveInPersistentFolder, const EncodeCall& encode) {
    fs::path file;
    try {
        file = FullPath(path, saveInPersistentFolder);
        const std::vector<std::uint8_t> bytes = encode();
        const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        const AtomicFile::Result written = AtomicFile::Write(file, data, {.sync = true, .keepBackup = true});
        if (!written && written.path.empty()) {
            Log::Error("Saving " + file.string() + " failed: " + written.error);
            NoteSave(file, written.error);
            return false;
        }
        // The new content is in place; only its survival of a power cut is in doubt.
        if (!written) Log::Warning(written.error);
    } catch (const std::exception& e) {
        Log::Error("Saving " + (file.empty() ? std::string(path) : file.string()) + " failed: " + e.what());
        NoteSave(file.empty() ? fs::path(path) : file, e.what());
        return false;
    }
    NoteSave(file, "");
    Log::Info("Saving " + file.string() + " success!");
    return true;
}

std::string DataPersistent::SaveFailure() {
    std::lock_guard lock(failuresMutex);
    return failures.empty() ? std::string() : failures.begin()->second;
}

void DataPersistent::ReportSaveRefused(const fs::path& file, std::string why) {
    NoteSave(file, std::move(why));
}

bool DataPersistent::RefuseSave(const ReadReport& report, bool& logged, std::string_view meanwhile) {
    if (report.canSave) return false;
    const std::string why = "Not saving " + report.file.string() +
                            ": the unreadable file there could not be moved aside; " + std::string(meanwhile);
    if (!logged) Log::Error(why);
    logged = true;
    ReportSaveRefused(report.file, why);
    return true;
}

void DataPersistent::ResetSaveFailures() {
    std::lock_guard lock(failuresMutex);
    failures.clear();
}
