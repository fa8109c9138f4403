#pragma once
// Fixtures shared by the platform tests: a scratch folder, log capture, and a child process for the
// cases that change process-wide state (a user without privileges, a tiny mounted file system, a
// file size limit) so that the test program itself is never left in that state.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine::test {

// A fresh folder under the system's temporary folder, removed (permissions restored) at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // Sorted names of the entries directly in `folder` (default: this folder).
    std::vector<std::string> List() const { return List(path_); }
    static std::vector<std::string> List(const std::filesystem::path& folder);

private:
    std::filesystem::path path_;
};

// Captures log lines quietly for the life of the object.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    // Lines holding `fragment`.
    int Count(const std::string& fragment) const;
};

std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& bytes);

// Runs `body` in a forked child and answers what it returned: "" for a pass, text starting with
// "skip: " when the child could not set up its fixture, anything else is a failure. The child ends
// without running any test teardown.
std::string RunInChild(const std::function<std::string()>& body);

// In a child: become a user without privileges, so permission bits apply even when the tests run as
// root. Answers "" or why not.
std::string DropPrivileges();
// In a child: mount a tmpfs of `bytes` at `folder`, in a mount namespace of its own (so nothing leaks
// out of the child). Answers "" or why not.
std::string MountTinyTmpfs(const std::filesystem::path& folder, std::size_t bytes);

}  // namespace engine::test
