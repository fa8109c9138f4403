#pragma once
// The game's content folder (assets/): where it is, and reading files from it. The root is found
// once at start-up (the command line, else relative to the program file itself, wherever it was
// started from) and every content path in the game is relative to it, e.g.
// "data/Managers/GridCreator.json". An installed game keeps its content in
// <prefix>/share/merge-legion beside <prefix>/bin; the build tree has an assets link beside the
// programs. Until SetRoot the root is the one found for the running program.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// A content file that is missing or malformed; what() names the file and the cause.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Assets {
public:
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();
    // The first existing folder of: $ML_ASSETS, <program dir>/assets, <program dir>/../share/
    // merge-legion. The program's folder is the one of the running program file (/proc/self/exe),
    // so a game started through PATH or a link finds its own content; `programPath` (argv[0]) is
    // used only where the system cannot say. Empty when none exists.
    static std::filesystem::path FindDefaultRoot(const std::filesystem::path& programPath = {});
    // The folder holding the running program file (see FindDefaultRoot); empty when unknown.
    static std::filesystem::path ProgramFolder(const std::filesystem::path& programPath = {});

    static std::filesystem::path Resolve(std::string_view relative);
    static bool Exists(std::string_view relative);
    // Throws AssetError naming the file when it cannot be read.
    static std::string ReadText(std::string_view relative);
    // Throws AssetError naming the file, line and column when the JSON does not parse.
    static nlohmann::json ReadJson(std::string_view relative);
};

}  // namespace engine
