#pragma once
// Runs the built game as a separate process with no display and collects its exit code and output.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

struct RunResult {
    int exitCode;
    std::string output;
};

// An empty folder of the test's own under the temporary folder (`name` and the process id),
// removed with everything in it when the object goes.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
        : path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path path;
};

inline std::filesystem::path GameBinary() { return std::filesystem::path(ML_TEST_BIN_DIR) / "merge-legion"; }

// `program` is a file name in the build folder, `arguments` its command line; `launcher` runs it
// (e.g. "setpriv --reuid=65534 ...").
inline RunResult RunProgram(const std::string& program, const std::string& arguments,
                            const std::string& launcher = "") {
    namespace fs = std::filesystem;
    const fs::path log = fs::temp_directory_path() / ("ml-e2e-" + std::to_string(::getpid()) + ".log");
    // No display for any run: a window must fail clearly rather than draw nowhere.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + launcher +
                                (fs::path(ML_TEST_BIN_DIR) / program).string() + " " + arguments + " > " +
                                log.string() + " 2>&1";
    const int status = std::system(command.c_str());
    std::string output;
    if (FILE* f = std::fopen(log.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) output.append(buffer, n);
        std::fclose(f);
    }
    fs::remove(log);
    return {WEXITSTATUS(status), output};
}

inline RunResult RunGame(const std::string& arguments) { return RunProgram("merge-legion", arguments); }
