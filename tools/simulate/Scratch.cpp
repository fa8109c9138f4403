#include "Scratch.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace Scratch {
namespace {

std::vector<fs::path>& Folders() {
    static std::vector<fs::path> folders;
    return folders;
}

// The signal that asked to stop, 0 while none did. The handler only notes it: removing folders is
// no work for a signal handler.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void NoteStop(int signal) { stopSignal = signal; }

}  // namespace

void Watch() {
    struct sigaction action {};
    action.sa_handler = NoteStop;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
}

fs::path Folder(const char* name) {
    const std::string base = std::string("ml-simulate-") + (*name ? std::string(name) + "-" : std::string());
    const fs::path folder = fs::temp_directory_path() / (base + std::to_string(::getpid()));
    std::vector<fs::path>& folders = Folders();
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    return folder;
}

void RemoveAll() {
    for (const fs::path& folder : Folders()) {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
}

void Checkpoint() {
    const int signal = stopSignal;
    if (signal == 0) return;
    RemoveAll();
    // Ended by the signal itself, as a caller waiting on the process expects.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    _exit(128 + signal);
}

}  // namespace Scratch
