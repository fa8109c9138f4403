#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/platform/DeviceClock.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

std::atomic<bool> syncEnabled{true};
std::atomic<unsigned> backupCounter{0};

AtomicFile::SystemCalls systemCalls;
std::atomic<AtomicFile::SystemCalls*> calls{&systemCalls};

AtomicFile::SystemCalls& Sys() { return *calls.load(); }

std::string Failure(std::string_view what, const fs::path& file, int error) {
    return std::string(what) + " " + file.string() + ": " + std::strerror(error);
}

fs::path FolderOf(const fs::path& file) {
    auto folder = file.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

int Retry(auto call) {
    int result;
    do result = call();
    while (result < 0 && errno == EINTR);
    return result;
}

// Answers 0 or the errno of the first failure.
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = Sys().Write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (written == 0) return EIO;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return 0;
}

int SyncFolder(const fs::path& folder) { return Sys().SyncFolder(folder.c_str()) == 0 ? 0 : errno; }

std::string TemporaryPrefix(const fs::path& target) { return "." + target.filename().string() + ".tmp-"; }
std::string LinkPrefix(const fs::path& target) { return "." + target.filename().string() + ".bak-"; }

// Writes `bytes` to a new temporary file beside `target`; answers its name, or an error.
AtomicFile::Result WriteTemporary(const fs::path& target, std::string_view bytes, bool sync) {
    auto pattern = (FolderOf(target) / (TemporaryPrefix(target) + "XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = Sys().CreateTemporary(name.data());
    if (fd < 0) return {Failure("Cannot write", target, errno), {}};
    const fs::path temporary(name.data());

    int error = WriteAll(fd, bytes);
    // Before the rename: otherwise a power cut can leave the real name on an empty file.
    if (error == 0 && sync && Sys().SyncFile(fd) != 0) error = errno;
    // close() is where some file systems report that the data did not fit.
    if (Sys().Close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
    if (error != 0) {
        Sys().Unlink(temporary.c_str());
        return {Failure("Cannot write", target, error), {}};
    }
    return {"", temporary};
}

// Makes "<target>.bak" the current target without a moment in which neither name holds a complete
// copy: a hard link to the old file takes the backup's name by rename.
AtomicFile::Result KeepBackup(const fs::path& target, bool sync) {
    const auto backup = AtomicFile::BackupPath(target);
    struct stat info {};
    if (lstat(target.c_str(), &info) != 0) {
        if (errno == ENOENT) return {"", backup};
        return {Failure("Cannot keep a backup of", target, errno), {}};
    }
    if (!S_ISREG(info.st_mode)) return {"", backup};

    const auto link = FolderOf(target) /
                      (LinkPrefix(target) + std::to_string(getpid()) + "-" + std::to_string(++backupCounter));
    Sys().Unlink(link.c_str());
    if (Sys().Link(target.c_str(), link.c_str()) == 0) {
        if (Sys().Rename(link.c_str(), backup.c_str()) == 0) {
            // A save killed between keeping its backup and its own rename leaves the backup a second
            // name of the target; a rename between two names of one file does nothing and keeps the
            // link, so it goes here.
            Sys().Unlink(link.c_str());
            return {"", backup};
        }
        const int error = errno;
        Sys().Unlink(link.c_str());
        return {Failure("Cannot keep a backup of", target, error), {}};
    }
    // Some file systems (FAT on removable storage) have no hard links: copy instead.
    const int linkError = errno;
    if (linkError != EPERM && linkError != EXDEV && linkError != ENOTSUP && linkError != EMLINK &&
        linkError != ENOSYS)
        return {Failure("Cannot keep a backup of", target, linkError), {}};
    auto old = AtomicFile::Read(target);
    if (!old) return {old.error, {}};
    return AtomicFile::Write(backup, old.bytes, {.sync = sync, .keepBackup = false});
}
}  // namespace

AtomicFile::Result AtomicFile::Write(const fs::path& target, std::string_view bytes, Options options) {
    if (target.filename().empty() || target.filename() == "." || target.filename() == "..")
        return {"Cannot write " + target.string() + ": not a file name", {}};
    const bool sync = options.sync && SyncEnabled();

    auto temporary = WriteTemporary(target, bytes, sync);
    if (!temporary) return temporary;
    if (options.keepBackup) {
        if (auto backup = KeepBackup(target, sync); !backup) {
            Sys().Unlink(temporary.path.c_str());
            return backup;
        }
    }
    if (Sys().Rename(temporary.path.c_str(), target.c_str()) != 0) {
        const int error = errno;
        Sys().Unlink(temporary.path.c_str());
        return {Failure("Cannot write", target, error), {}};
    }
    if (sync) {
        // The new content is in place; only its survival of a power cut is in doubt.
        if (const int error = SyncFolder(FolderOf(target)); error != 0)
            return {Failure("Wrote but could not sync the folder of", target, error), target};
    }
    return {"", target};
}

AtomicFile::ReadResult AtomicFile::Read(const fs::path& file, std::size_t limit) {
    ReadResult result;
    const int fd = Retry([&] { return open(file.c_str(), O_RDONLY | O_CLOEXEC); });
    if (fd < 0) {
        result.missing = errno == ENOENT;
        result.error = Failure("Cannot read", file, errno);
        return result;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result.error = "Cannot read " + file.string() + ": not a regular file";
        close(fd);
        return result;
    }
    // The size is only a hint (the file may change); the limit is what bounds the allocation.
    if (static_cast<std::size_t>(info.st_size) <= limit)
        result.bytes.reserve(static_cast<size_t>(info.st_size));
    char chunk[16384];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            result.error = Failure("Cannot read", file, errno);
            break;
        }
        if (got == 0) break;
        if (result.bytes.size() + static_cast<size_t>(got) > limit) {
            result.error =
                "Cannot read " + file.string() + ": larger than " + std::to_string(limit) + " bytes";
            break;
        }
        result.bytes.append(chunk, static_cast<size_t>(got));
    }
    close(fd);
    if (!result.error.empty()) result.bytes.clear();
    return result;
}

AtomicFile::Result AtomicFile::MoveAside(const fs::path& file) {
    const auto base = file.string() + ".corrupt-" + DeviceClock::NowUtc().CompactUtcText();
    fs::path aside = base;
    std::error_code ignored;
    for (int n = 2; fs::exists(fs::symlink_status(aside, ignored)); ++n) {
        if (n > 1000) return {"Cannot move " + file.string() + " aside: too many copies already", {}};
        aside = base + "-" + std::to_string(n);
    }
    if (Sys().Rename(file.c_str(), aside.c_str()) != 0)
        return {Failure("Cannot move aside", file, errno), {}};
    if (SyncEnabled()) SyncFolder(FolderOf(file));
    return {"", aside};
}

fs::path AtomicFile::BackupPath(const fs::path& target) {
    auto backup = target;
    backup += ".bak";
    return backup;
}

std::vector<fs::path> AtomicFile::RemoveTemporaries(const fs::path& target) {
    std::vector<fs::path> removed;
    const std::string temporary = TemporaryPrefix(target), link = LinkPrefix(target);
    std::error_code error;
    for (fs::directory_iterator it(FolderOf(target), error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // mkostemp's six characters exactly: a longer name is not one of ours.
        const bool left =
            (name.starts_with(temporary) && name.size() == temporary.size() + 6) || name.starts_with(link);
        std::error_code ignored;
        if (left && it->is_regular_file(ignored) && Sys().Unlink(it->path().c_str()) == 0)
            removed.push_back(it->path());
    }
    return removed;
}

int AtomicFile::SystemCalls::CreateTemporary(char* pattern) { return mkostemp(pattern, O_CLOEXEC); }
ssize_t AtomicFile::SystemCalls::Write(int fd, const void* bytes, std::size_t size) {
    return write(fd, bytes, size);
}
int AtomicFile::SystemCalls::SyncFile(int fd) { return fsync(fd); }
int AtomicFile::SystemCalls::Close(int fd) { return close(fd); }
int AtomicFile::SystemCalls::Rename(const char* from, const char* to) { return rename(from, to); }
int AtomicFile::SystemCalls::Link(const char* from, const char* to) { return ::link(from, to); }
int AtomicFile::SystemCalls::Unlink(const char* file) { return unlink(file); }
int AtomicFile::SystemCalls::SyncFolder(const char* folder) {
    const int fd = Retry([&] { return open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0) return -1;
    const int result = fsync(fd);
    const int error = errno;
    close(fd);
    errno = error;
    return result;
}

void AtomicFile::SetSystemCallsForTests(SystemCalls* replacement) {
    calls = replacement ? replacement : &systemCalls;
}

void AtomicFile::SetSyncEnabled(bool enabled) { syncEnabled = enabled; }
bool AtomicFile::SyncEnabled() { return syncEnabled; }

}  // namespace engine
