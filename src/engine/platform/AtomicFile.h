#pragma once
// Whole-file writes that either replace a stored file completely or leave it as it was: the bytes
// go to a temporary file in the same folder, are flushed and synced, and the temporary is renamed
// over the target; the folder is synced so that the rename survives a power cut. Every stored file
// of the game (profile, timers, shop, collection, preferences) is written through here.
// Also reads a stored file with a size bound, and moves an unreadable one aside under a name that
// says so, so that it is never silently overwritten.
// A reader that keeps backups: main file undecodable -> MoveAside(main), then try BackupPath(main);
// the next write (main now absent) leaves that backup as it is, so a bad copy never becomes the
// backup. A process killed during a write leaves its temporary behind: the reader of a stored
// file calls RemoveTemporaries(file) when it loads it.
// The system calls of a write go through SystemCalls, which a test replaces to see their order or to
// make one of them fail.
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AtomicFile {
public:
    struct Options {
        // Skipping fsync keeps the all-or-nothing replacement but not durability across a power cut;
        // for benchmarks and measurements. See also SetSyncEnabled.
        bool sync = true;
        // Keep the file being replaced as "<name>.bak", so a reader can fall back to the last
        // complete copy. When there is no file to replace, an existing .bak is left alone.
        bool keepBackup = false;
    };

    struct Result {
        // Empty on success; otherwise names the file and the system's reason.
        std::string error;
        // Write: the target. MoveAside: the name the file now has.
        std::filesystem::path path;
        explicit operator bool() const { return error.empty(); }
    };

    struct ReadResult {
        std::string bytes;
        std::string error;     // empty on success
        bool missing = false;  // the file does not exist (error says so too)
        explicit operator bool() const { return error.empty(); }
    };

    static constexpr std::size_t kDefaultReadLimit = 64u << 20;

    // What a write asks of the system; each answers as the call it wraps (-1 and errno on failure).
    class SystemCalls {
    public:
        virtual ~SystemCalls() = default;
        virtual int CreateTemporary(char* pattern);  // mkostemp: the open descriptor
        virtual ssize_t Write(int fd, const void* bytes, std::size_t size);
        virtual int SyncFile(int fd);
        virtual int Close(int fd);
        virtual int Rename(const char* from, const char* to);
        virtual int Link(const char* from, const char* to);
        virtual int Unlink(const char* file);
        virtual int SyncFolder(const char* folder);  // open, fsync, close
    };
    // Tests: route the calls through `calls` (nullptr: the system's own) until reset.
    static void SetSystemCallsForTests(SystemCalls* calls);

    // Replaces `target` with exactly `bytes`. On failure the target is as it was and no temporary
    // file is left behind.
    static Result Write(const std::filesystem::path& target, std::string_view bytes, Options options);
    static Result Write(const std::filesystem::path& target, std::string_view bytes) {
        return Write(target, bytes, Options{});
    }
    // Reads a whole file; refuses one larger than `limit` bytes rather than trusting its size.
    static ReadResult Read(const std::filesystem::path& file, std::size_t limit = kDefaultReadLimit);
    // Renames `file` to "<name>.corrupt-<UTC timestamp>" (with "-2", "-3"... if that name is taken)
    // and answers the new name.
    static Result MoveAside(const std::filesystem::path& file);
    static std::filesystem::path BackupPath(const std::filesystem::path& target);
    // Removes what interrupted writes of `target` left beside it (".<name>.tmp-XXXXXX" and
    // ".<name>.bak-*" links); answers the files removed. Failures are skipped: they stay for later.
    static std::vector<std::filesystem::path> RemoveTemporaries(const std::filesystem::path& target);

    // Process-wide: false makes every write skip fsync whatever its Options say.
    static void SetSyncEnabled(bool enabled);
    static bool SyncEnabled();
};

}  // namespace engine
