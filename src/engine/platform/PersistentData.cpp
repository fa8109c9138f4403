#include "engine/platform/PersistentData.h"

#include <pwd.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

std::mutex folderMutex;
std::string folderName;  // given once at start-up, before any other thread asks
std::optional<fs::path> chosenFolder;
bool prepared = false;
bool failureLogged = false;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string HomeFolder() {
    if (auto home = Env("HOME"); !home.empty()) return home;
    // A service started without HOME still has an entry in the password database.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return "";
}

fs::path CurrentFolder() {
    if (chosenFolder) return *chosenFolder;
    return PersistentData::DefaultFolder();
}

std::string CreateFolder(const fs::path& folder) {
    if (folder.empty() && folderName.empty())
        return "Cannot find the persistent-data folder: the program named none";
    if (folder.empty())
        return "Cannot find the persistent-data folder: neither XDG_DATA_HOME nor HOME is set (use "
               "--data-dir)";
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return "Cannot create the persistent-data folder " + folder.string() + ": " + error.message();
    if (!fs::is_directory(folder, error))
        return "Cannot use the persistent-data folder " + folder.string() + ": it is not a folder";
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        return "Cannot use the persistent-data folder " + folder.string() + ": " + std::strerror(errno);
    return "";
}
}  // namespace

void PersistentData::SetFolderName(std::string_view name) {
    std::lock_guard lock(folderMutex);
    folderName = name;
    prepared = false;
    failureLogged = false;
}

void PersistentData::SetFolder(const fs::path& folder) {
    std::lock_guard lock(folderMutex);
    if (folder.empty()) {
        chosenFolder.reset();
    } else {
        std::error_code error;
        auto absolute = fs::absolute(folder, error);
        chosenFolder = (error ? folder : absolute).lexically_normal();
    }
    prepared = false;
    failureLogged = false;
}

fs::path PersistentData::DefaultFolder() {
    if (folderName.empty()) return {};
    // XDG asks that a relative XDG_DATA_HOME be ignored.
    if (fs::path data = Env("XDG_DATA_HOME"); data.is_absolute()) return data / folderName;
    if (auto home = HomeFolder(); !home.empty()) return fs::path(home) / ".local" / "share" / folderName;
    return {};
}

std::string PersistentData::Prepare() {
    std::lock_guard lock(folderMutex);
    auto error = CreateFolder(CurrentFolder());
    prepared = error.empty();
    return error;
}

fs::path PersistentData::Folder() {
    std::lock_guard lock(folderMutex);
    auto folder = CurrentFolder();
    if (!prepared) {
        auto error = CreateFolder(folder);
        prepared = error.empty();
        if (!prepared && !failureLogged) {
            Log::Error(error);
            failureLogged = true;
        }
    }
    return folder;
}

fs::path PersistentData::PathOf(std::string_view fileName) {
    const bool plain = !fileName.empty() && fileName != "." && fileName != ".." &&
                       fileName.find('/') == std::string_view::npos &&
                       fileName.find('\0') == std::string_view::npos;
    if (!plain)
        throw std::invalid_argument("Not a plain stored-file name: \"" + std::string(fileName) + "\"");
    auto folder = Folder();
    // An empty folder would put the game's files in whatever the working folder happens to be.
    if (folder.empty()) throw std::runtime_error(CreateFolder(folder));
    return folder / fs::path(std::string(fileName));
}

void PersistentData::Reset() {
    std::lock_guard lock(folderMutex);
    chosenFolder.reset();
    prepared = false;
    failureLogged = false;
}

}  // namespace engine
