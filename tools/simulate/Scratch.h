#pragma once
// The simulator's scratch folders (the new profiles, the probes' copies, a campaign's states when
// none is given), named after the process under the temporary folder. They are removed when the
// simulator ends, and also when it is stopped by SIGINT or SIGTERM: the signal is noted, and the
// next frame step (Checkpoint) removes every folder and ends the process by that signal, so a
// level fit that is interrupted leaves nothing behind.
#include <filesystem>

namespace Scratch {

// Installs the SIGINT and SIGTERM handlers; call once at start.
void Watch();
// temp/ml-simulate-<name>-<pid> (or temp/ml-simulate-<pid> for an empty name), to be removed
// whatever way the simulator ends. The folder itself is not made.
std::filesystem::path Folder(const char* name);
// Where a stop was asked: removes the folders and ends the process by the signal that asked.
void Checkpoint();
// Removes every folder (the normal end).
void RemoveAll();

}  // namespace Scratch
