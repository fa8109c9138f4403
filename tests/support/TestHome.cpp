// Linked into every test program: the program, and every process it starts, keeps its files in a
// folder of its own. XDG_DATA_HOME and HOME both point there before any test runs, so a run of the
// game without --data-dir, or code that falls back on the home folder, writes into this folder and
// never into the player's own profile. The folder goes when the program ends.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {
namespace fs = std::filesystem;

class TestHome {
public:
    TestHome() {
        // A test program started by another one (a death test's re-executed child) keeps the folder
        // of the first: it would leave its own behind when it is killed.
        if (const char* inherited = ::getenv("ML_TEST_HOME"); inherited && *inherited) return;
        owner_ = ::getpid();
        folder_ = fs::temp_directory_path() / ("ml-test-home-" + std::to_string(owner_));
        ::setenv("ML_TEST_HOME", folder_.c_str(), 1);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
        fs::create_directories(folder_ / "data", ignored);
        ::setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
        ::setenv("HOME", folder_.c_str(), 1);
    }
    ~TestHome() {
        // A forked child that ends normally must not take its parent's folder with it.
        if (folder_.empty() || ::getpid() != owner_) return;
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

private:
    pid_t owner_ = 0;
    fs::path folder_;
};

const TestHome home;
}  // namespace
