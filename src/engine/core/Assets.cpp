#include "engine/core/Assets.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {
namespace fs = std::filesystem;

namespace {
fs::path& RootPath() {
    static fs::path root = Assets::FindDefaultRoot();
    return root;
}
}  // namespace

void Assets::SetRoot(fs::path root) { RootPath() = std::move(root); }
const fs::path& Assets::Root() { return RootPath(); }

fs::path Assets::ProgramFolder(const fs::path& programPath) {
    std::error_code ec;
    // argv[0] is only what the shell was given: a bare name when started through PATH.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && self.is_absolute()) return self.parent_path();
    if (programPath.has_parent_path()) return fs::absolute(programPath, ec).parent_path();
    return {};
}

fs::path Assets::FindDefaultRoot(const fs::path& programPath) {
    std::error_code ec;
    if (const char* env = std::getenv("ML_ASSETS"); env && *env) return fs::path(env);
    const fs::path dir = ProgramFolder(programPath);
    if (dir.empty()) return {};
    for (const fs::path& candidate : {dir / "assets", dir / ".." / "share" / "merge-legion"})
        if (fs::is_directory(candidate, ec)) return candidate.lexically_normal();
    return {};
}

fs::path Assets::Resolve(std::string_view relative) { return RootPath() / fs::path(relative); }

bool Assets::Exists(std::string_view relative) {
    std::error_code ec;
    return fs::exists(Resolve(relative), ec);
}

std::string Assets::ReadText(std::string_view relative) {
    const fs::path path = Resolve(relative);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AssetError(path.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

nlohmann::json Assets::ReadJson(std::string_view relative) {
    const std::string text = ReadText(relative);
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // Turn the byte offset into a line and column a content author can find.
        size_t line = 1, column = 1;
        for (size_t i = 0; i < e.byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        throw AssetError(Resolve(relative).string() + ":" + std::to_string(line) + ":" +
                         std::to_string(column) + ": " + e.what());
    }
}

}  // namespace engine
