/*
 * Gives platform tests a scratch folder, captured log lines, whole-file reading and writing, and a
 * forked child for changes that a process cannot take back. RunInChild forks, runs the body in the
 * child and carries its text to the parent through a pipe. DropPrivileges and MountTinyTmpfs alter
 * the calling process for good, so they belong inside such a body, and their result strings can be
 * returned from it directly.
 */
#include "support/PlatformTestSupport.h"

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/Log.h"

namespace engine::test {
namespace fs = std::filesystem;

TempFolder::TempFolder() {
    auto pattern = (fs::temp_directory_path() / "ml-platform-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so pattern holds the real name afterwards. It
    // creates the folder for its owner alone, which is why the permissions are widened next.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    // Readable by the unprivileged user of the child-process cases.
    fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // Each entry gets its owner bits back before the iterator moves on, so a folder that a test
    // made unreadable can be entered at the next increment and emptied by remove_all.
    for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

std::vector<std::string> TempFolder::List(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        names.push_back(entry.path().filename());
    // Directory order is unspecified; sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

LogCapture::LogCapture() {
    Log::SetQuiet(true);
    Log::SetCapture(true);
    Log::ClearCaptured();
}

// Switches both settings off and does not restore earlier values, so two captures must not
// overlap.
LogCapture::~LogCapture() {
    Log::SetCapture(false);
    Log::ClearCaptured();
    Log::SetQuiet(false);
}

// Counts lines, not occurrences: a line holding the fragment twice adds one.
int LogCapture::Count(const std::string& fragment) const {
    int count = 0;
    for (const auto& line : Log::Captured()) count += line.find(fragment) != std::string::npos;
    return count;
}

// A missing file reads as "", the same as an empty one.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The body works on a copy of the process, so changes to captured variables never reach the
// caller; only the returned text does.
std::string RunInChild(const std::function<std::string()>& body) {
    int channel[2];
    if (pipe(channel) != 0) return std::string("pipe failed: ") + std::strerror(errno);
    // Text still buffered would be copied by the fork and could be printed twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return std::string("fork failed: ") + std::strerror(errno);
    if (child == 0) {
        close(channel[0]);
        std::string outcome;
        try {
            outcome = body();
        } catch (const std::exception& e) {
            outcome = std::string("exception: ") + e.what();
        }
        const char* data = outcome.data();
        size_t left = outcome.size();
        while (left > 0) {
            const ssize_t n = write(channel[1], data, left);
            if (n <= 0) break;
            data += n;
            left -= static_cast<size_t>(n);
        }
        _exit(0);
    }
    // The parent must drop its own write end, or read would never report the end of the data.
    close(channel[1]);
    std::string outcome;
    char buffer[4096];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        outcome.append(buffer, static_cast<size_t>(n));
    }
    close(channel[0]);
    int status = 0;
    // Waiting comes after reading: a child whose text overfills the pipe blocks in write until
    // someone reads it.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal loses any text it sent; SIGKILL, for example, gives status 9.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child did not finish (status " + std::to_string(status) + ")";
    return outcome;
}

std::string DropPrivileges() {
    if (geteuid() != 0) return "";
    const gid_t nogroup = 65534;
    const uid_t nobody = 65534;
    // Groups go first, since giving up the root user id also gives up the right to change them.
    // Setting real, effective and saved ids together leaves none to switch back to.
    if (setgroups(0, nullptr) != 0 || setresgid(nogroup, nogroup, nogroup) != 0 ||
        setresuid(nobody, nobody, nobody) != 0)
        return std::string("skip: cannot drop privileges: ") + std::strerror(errno);
    return "";
}

namespace {
bool WriteText(const char* file, const std::string& text) {
    const int fd = open(file, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return ok;
}
}  // namespace

std::string MountTinyTmpfs(const fs::path& folder, std::size_t bytes) {
    // Read before unshare, because inside a new user namespace the ids show as unmapped.
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (unshare(CLONE_NEWNS) != 0) {
        // Without privileges a user namespace may still allow a mount namespace of our own.
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("skip: no mount namespace: ") + std::strerror(errno);
        // The kernel accepts an unprivileged gid_map only after setgroups is denied.
        WriteText("/proc/self/setgroups", "deny");
        // For user 1000 this writes "0 1000 1": id 0 inside stands for 1000 outside, for a range
        // of one.
        if (!WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n") ||
            !WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n"))
            return "skip: cannot map the user into its namespace";
    }
    // With shared propagation the tmpfs would also appear in the parent's namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("skip: cannot make mounts private: ") + std::strerror(errno);
    const auto options = "size=" + std::to_string(bytes);
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0)
        return std::string("skip: cannot mount a tmpfs: ") + std::strerror(errno);
    return "";
}

}  // namespace engine::test
