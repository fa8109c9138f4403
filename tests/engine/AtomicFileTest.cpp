#include "engine/platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <map>

#include "engine/platform/DeviceClock.h"
#include "support/PlatformTestSupport.h"

namespace engine {
namespace {
namespace fs = std::filesystem;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

using Names = std::vector<std::string>;

std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + 7) & 0xff);
    return bytes;
}

TEST(AtomicFile, WriteReplacesTheWholeFileAndLeavesNoTemporary) {
    const std::pair<const char*, std::string> cases[] = {{"empty", ""},
                                                         {"one byte", "x"},
                                                         {"4 KiB with zero bytes", Pattern(4096)},
                                                         {"1 MiB", Pattern(1 << 20)}};
    for (const auto& [name, bytes] : cases) {
        TempFolder folder;
        const auto target = folder / "UserDataPath";
        WriteFile(target, "a much longer previous content that must not survive past the new end");
        const auto result = AtomicFile::Write(target, bytes);
        ASSERT_TRUE(result) << name << ": " << result.error;
        EXPECT_EQ(result.path, target) << name;
        EXPECT_EQ(ReadFile(target), bytes) << name;
        EXPECT_EQ(folder.List(), Names{"UserDataPath"}) << name;
    }
}

TEST(AtomicFile, BackupHoldsThePreviousCopy) {
    TempFolder folder;
    const auto target = folder / "UserDataPath";
    const auto backup = AtomicFile::BackupPath(target);
    EXPECT_EQ(backup, folder / "UserDataPath.bak");
    const AtomicFile::Options keep{.keepBackup = true};

    ASSERT_TRUE(AtomicFile::Write(target, "one", keep));
    EXPECT_FALSE(fs::exists(backup)) << "there was nothing to keep";
    ASSERT_TRUE(AtomicFile::Write(target, "two", keep));
    EXPECT_EQ(ReadFile(backup), "one");
    ASSERT_TRUE(AtomicFile::Write(target, "three", keep));
    EXPECT_EQ(ReadFile(backup), "two");
    EXPECT_EQ(ReadFile(target), "three");

    ASSERT_TRUE(AtomicFile::Write(target, "four"));
    EXPECT_EQ(ReadFile(backup), "two") << "a write without keepBackup leaves the backup alone";
    EXPECT_EQ(folder.List(), (Names{"UserDataPath", "UserDataPath.bak"}));
}

TEST(AtomicFile, BackupThatIsASecondNameOfTheFileLeavesNoLinkBehind) {
    // What a save killed after keeping its backup and before its rename leaves: the backup and the
    // file are one file under two names.
    TempFolder folder;
    const auto target = folder / "UserDataPath";
    const auto backup = AtomicFile::BackupPath(target);
    WriteFile(target, "one");
    ASSERT_EQ(link(target.c_str(), backup.c_str()), 0) << std::strerror(errno);
    ASSERT_TRUE(AtomicFile::Write(target, "two", {.keepBackup = true}));
    EXPECT_EQ(ReadFile(target), "two");
    EXPECT_EQ(ReadFile(backup), "one");
    EXPECT_EQ(folder.List(), (Names{"UserDataPath", "UserDataPath.bak"}));
}

TEST(AtomicFile, BackupSurvivesWhenTheMainFileWasMovedAside) {
    // The profile moves an undecodable main file aside and saves fresh data: the backup it could
    // not use either must not be replaced by anything but a complete copy.
    TempFolder folder;
    const auto target = folder / "UserDataPath";
    WriteFile(AtomicFile::BackupPath(target), "last good copy");
    WriteFile(target, "garbage");
    ASSERT_TRUE(AtomicFile::MoveAside(target));
    ASSERT_TRUE(AtomicFile::Write(target, "fresh", {.keepBackup = true}));
    EXPECT_EQ(ReadFile(AtomicFile::BackupPath(target)), "last good copy");
    EXPECT_EQ(ReadFile(target), "fresh");
}

TEST(AtomicFile, WriteWithoutSyncStillReplacesAtomically) {
    TempFolder folder;
    const auto target = folder / "Prefs";
    AtomicFile::SetSyncEnabled(false);
    const auto first = AtomicFile::Write(target, "a", {.keepBackup = true});
    const auto second = AtomicFile::Write(target, "b", {.sync = false, .keepBackup = true});
    AtomicFile::SetSyncEnabled(true);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(ReadFile(target), "b");
    EXPECT_EQ(ReadFile(AtomicFile::BackupPath(target)), "a");
    EXPECT_EQ(folder.List(), (Names{"Prefs", "Prefs.bak"}));
}

TEST(AtomicFile, WriteIntoAMissingFolderOrOverAFolderFails) {
    TempFolder folder;
    fs::create_directory(folder / "Taken");
    WriteFile(folder / "Taken" / "inside", "kept");
    const std::tuple<const char*, fs::path, std::string> cases[] = {
        {"missing folder", folder / "missing" / "UserDataPath", std::strerror(ENOENT)},
        {"target is a folder", folder / "Taken", ""},
    };
    for (const auto& [name, target, reason] : cases) {
        const auto result = AtomicFile::Write(target, "data");
        EXPECT_FALSE(result) << name;
        EXPECT_NE(result.error.find(target.string()), std::string::npos) << name << ": " << result.error;
        EXPECT_NE(result.error.find(reason), std::string::npos) << name << ": " << result.error;
    }
    EXPECT_EQ(ReadFile(folder / "Taken" / "inside"), "kept");
    EXPECT_EQ(folder.List(), Names{"Taken"}) << "no temporary left behind";
}

// A write that fails half-way, for reasons that only a child process may set up: the old content
// stays, nothing else appears in the folder, and the error names the file and the reason.
TEST(AtomicFile, FailedWriteLeavesTheOldFile) {
    struct Case {
        const char* name;
        size_t size;
        std::function<std::string(const TempFolder&)> setUpInChild;  // "" or why the case cannot run
        std::string reason;
    };
    const Case cases[] = {
        {"read-only folder", 16,
         [](const TempFolder& f) {
             chmod(f.Path().c_str(), 0555);
             return test::DropPrivileges();
         },
         std::strerror(EACCES)},
        {"full file system", 1 << 20,
         [](const TempFolder& f) { return test::MountTinyTmpfs(f.Path(), 64 << 10); }, std::strerror(ENOSPC)},
        {"file size limit", 1 << 20,
         [](const TempFolder&) {
             std::signal(SIGXFSZ, SIG_IGN);
             const rlimit limit{64 << 10, 64 << 10};
             return setrlimit(RLIMIT_FSIZE, &limit) == 0 ? "" : std::string("skip: no file size limit");
         },
         std::strerror(EFBIG)},
    };
    size_t skipped = 0;
    for (const auto& c : cases) {
        TempFolder folder;
        const auto target = folder / "UserDataPath";
        WriteFile(target, "previous good copy");
        const auto outcome = test::RunInChild([&]() -> std::string {
            if (auto setUp = c.setUpInChild(folder); !setUp.empty()) return setUp;
            // A fresh tmpfs hides the folder's files: the old copy is written again inside it.
            if (!fs::exists(target)) WriteFile(target, "previous good copy");
            if (ReadFile(target) != "previous good copy") return "could not set up the old copy";
            const auto result = AtomicFile::Write(target, Pattern(c.size), {.keepBackup = true});
            if (result) return "the write succeeded";
            if (result.error.find(target.string()) == std::string::npos)
                return "error without the file: " + result.error;
            if (result.error.find(c.reason) == std::string::npos)
                return "error without the reason: " + result.error;
            if (ReadFile(target) != "previous good copy") return "the old copy was damaged";
            if (folder.List() != Names{"UserDataPath"}) return "stray files left behind";
            return "";
        });
        if (outcome.rfind("skip: ", 0) == 0) {
            ++skipped;
            std::printf("[  SKIPPED ] %s: %s\n", c.name, outcome.c_str());
            continue;
        }
        EXPECT_EQ(outcome, "") << c.name;
    }
    if (skipped == std::size(cases)) GTEST_SKIP() << "no case could set up its fixture";
}

// Records the calls of a write by the name of the file they touch, and can make one of them fail.
struct RecordingCalls : AtomicFile::SystemCalls {
    std::vector<std::string> calls;
    std::string failing;  // the call to fail with EIO, e.g. "fsync file"
    std::map<int, std::string> names;

    int Answer(const std::string& call, int result) {
        calls.push_back(call);
        if (call.rfind(failing, 0) == 0 && !failing.empty()) {
            errno = EIO;
            return -1;
        }
        return result;
    }
    static std::string Name(const char* path) { return fs::path(path).filename().string(); }
    int CreateTemporary(char* pattern) override {
        const int fd = SystemCalls::CreateTemporary(pattern);
        names[fd] = Name(pattern).substr(0, Name(pattern).size() - 6);  // without mkostemp's suffix
        return fd;
    }
    ssize_t Write(int fd, const void* bytes, std::size_t size) override {
        return Answer("write " + names[fd], static_cast<int>(SystemCalls::Write(fd, bytes, size)));
    }
    int SyncFile(int fd) override { return Answer("fsync file " + names[fd], SystemCalls::SyncFile(fd)); }
    int Rename(const char* from, const char* to) override {
        const std::string fromName = Name(from);
        return Answer("rename " + fromName.substr(0, fromName.find(".tmp-") + 5) + " " + Name(to),
                      SystemCalls::Rename(from, to));
    }
    int SyncFolder(const char* folder) override {
        return Answer("fsync folder", SystemCalls::SyncFolder(folder));
    }
};

struct UseCalls {
    explicit UseCalls(AtomicFile::SystemCalls& calls) { AtomicFile::SetSystemCallsForTests(&calls); }
    ~UseCalls() { AtomicFile::SetSystemCallsForTests(nullptr); }
};

// Durability needs this order: the bytes and their fsync before the rename, then the folder's fsync
// so the rename itself survives. A failed fsync of the file is a failed write, not a success.
TEST(AtomicFile, SyncsTheFileBeforeTheRenameAndTheFolderAfter) {
    TempFolder folder;
    const auto target = folder / "UserDataPath";
    WriteFile(target, "previous good copy");
    RecordingCalls calls;
    {
        const UseCalls use(calls);
        ASSERT_TRUE(AtomicFile::Write(target, "new copy"));
    }
    EXPECT_EQ(calls.calls, (Names{"write .UserDataPath.tmp-", "fsync file .UserDataPath.tmp-",
                                  "rename .UserDataPath.tmp- UserDataPath", "fsync folder"}));
    EXPECT_EQ(ReadFile(target), "new copy");

    for (const std::string failing : {"write", "fsync file"}) {
        RecordingCalls failing_calls;
        failing_calls.failing = failing;
        const UseCalls use(failing_calls);
        const auto result = AtomicFile::Write(target, "lost copy");
        EXPECT_FALSE(result) << failing;
        EXPECT_TRUE(result.path.empty()) << failing << ": nothing was written";
        EXPECT_NE(result.error.find(std::strerror(EIO)), std::string::npos)
            << failing << ": " << result.error;
        EXPECT_EQ(ReadFile(target), "new copy") << failing;
        EXPECT_EQ(folder.List(), Names{"UserDataPath"}) << failing << ": the temporary is removed";
    }
}

// What a process killed in the middle of a write leaves: its temporary and its backup link.
TEST(AtomicFile, RemoveTemporariesTakesOnlyWhatWritesOfThatFileLeft) {
    TempFolder folder;
    for (const char* name : {"UserDataPath", ".UserDataPath.tmp-a1B2c3", ".UserDataPath.bak-412-3",
                             ".UserDataPath.tmp-toolong7", ".Prefs.tmp-a1B2c3", "UserDataPath.bak"})
        WriteFile(folder / name, "x");
    const auto removed = AtomicFile::RemoveTemporaries(folder / "UserDataPath");
    EXPECT_EQ(removed.size(), 2u);
    EXPECT_EQ(folder.List(),
              (Names{".Prefs.tmp-a1B2c3", ".UserDataPath.tmp-toolong7", "UserDataPath", "UserDataPath.bak"}));
}

TEST(AtomicFile, MoveAsideNamesTheFileAfterTheUtcTime) {
    TempFolder folder;
    const auto file = folder / "UserDataPath";
    // 2024-03-05 06:07:08 UTC, and a local zone far from it so that a local-time name would differ.
    DeviceClock::SetFake(DeviceClock::Clock::time_point{std::chrono::seconds{1709618828}},
                         std::chrono::hours{10});
    WriteFile(file, "first");
    const auto first = AtomicFile::MoveAside(file);
    WriteFile(file, "second");
    const auto second = AtomicFile::MoveAside(file);
    const auto missing = AtomicFile::MoveAside(file);
    DeviceClock::ClearFake();

    ASSERT_TRUE(first) << first.error;
    ASSERT_TRUE(second) << second.error;
    EXPECT_EQ(first.path, folder / "UserDataPath.corrupt-20240305T060708Z");
    EXPECT_EQ(second.path, folder / "UserDataPath.corrupt-20240305T060708Z-2") << "never overwrites a copy";
    EXPECT_EQ(ReadFile(first.path), "first");
    EXPECT_EQ(ReadFile(second.path), "second");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find(file.string()), std::string::npos) << missing.error;
    EXPECT_FALSE(fs::exists(file));
}

TEST(AtomicFile, ReadIsBounded) {
    TempFolder folder;
    const auto file = folder / "data";
    WriteFile(file, Pattern(100));
    const auto exact = AtomicFile::Read(file, 100);
    ASSERT_TRUE(exact) << exact.error;
    EXPECT_EQ(exact.bytes, Pattern(100));

    const auto over = AtomicFile::Read(file, 99);
    EXPECT_FALSE(over);
    EXPECT_TRUE(over.bytes.empty());
    EXPECT_NE(over.error.find("larger than 99 bytes"), std::string::npos) << over.error;

    const auto missing = AtomicFile::Read(folder / "none");
    EXPECT_FALSE(missing);
    EXPECT_TRUE(missing.missing);
    const auto folderRead = AtomicFile::Read(folder.Path());
    EXPECT_FALSE(folderRead);
    EXPECT_FALSE(folderRead.missing);
}

}  // namespace
}  // namespace engine
