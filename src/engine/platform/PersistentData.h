#pragma once
// The persistent-data folder: where every stored file of the program lives (profile, timers,
// shop, collection, preferences). It is $XDG_DATA_HOME/<name>/, else ~/.local/share/<name>/, for
// the folder name the program gives (SetFolderName), unless a folder was chosen (SetFolder, for
// the game's --data-dir). The program names its folder and calls Prepare at start-up; the
// stored-file code asks PathOf(name) for each file.
// The folder is created on first use; when that fails the error names the folder and the reason.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class PersistentData {
public:
    // The program's own folder under the data home; until it is given there is no default folder.
    static void SetFolderName(std::string_view name);

    // --data-dir: use `folder` (made absolute now, so a later change of the working folder does not
    // move the game's files). An empty path returns to the default.
    static void SetFolder(const std::filesystem::path& folder);
    // The folder the environment gives; empty when neither XDG_DATA_HOME (absolute) nor a home
    // exists, or no folder name was given.
    static std::filesystem::path DefaultFolder();

    // Creates the folder if needed. Answers an empty text on success, else the error to show.
    static std::string Prepare();
    // The folder; prepared on the first call (a failure is logged once, and the writes that follow
    // fail with errors of their own naming the file).
    static std::filesystem::path Folder();
    // Folder() / fileName. Stored files are plain names: a name with a folder separator or ".." is
    // a programming error and throws std::invalid_argument rather than reaching outside the folder;
    // having no folder at all (no --data-dir, no XDG_DATA_HOME, no home) throws std::runtime_error.
    static std::filesystem::path PathOf(std::string_view fileName);

    // Tests: forget --data-dir and whether the folder was prepared.
    static void Reset();
};

}  // namespace engine
