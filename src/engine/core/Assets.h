#pragma once
// The game's content folder (assets/): where it is, and reading files from it. The root is found
// once at start-up (command line, then the folder beside the program, then the source tree) and
// every content path in the game is relative to it, e.g. "data/Managers/GridCreator.json".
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
    // The first existing folder of: ML_ASSETS, <program dir>/assets, <program dir>/../assets, the
    // source tree's assets. Empty when none exists.
    static std::filesystem::path FindDefaultRoot(const std::filesystem::path& programPath);

    static std::filesystem::path Resolve(std::string_view relative);
    static bool Exists(std::string_view relative);
    // Throws AssetError naming the file when it cannot be read.
    static std::string ReadText(std::string_view relative);
    // Throws AssetError naming the file, line and column when the JSON does not parse.
    static nlohmann::json ReadJson(std::string_view relative);
};

}  // namespace engine
