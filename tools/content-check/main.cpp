// content-check: validates the shipped content and derives the level registry's computed lists.
//   content-check [--assets DIR] [--write] [--print]
// Every mistake is one line naming the file, the entry and the field. --write stores the derived
// lists (merge orders, boss levels, goldMerge) in Managers/GridCreator; --print shows them.
// Exit status: 0 clean, 1 content errors, 2 bad usage.
#include <cstdio>
#include <filesystem>

#include <CLI/CLI.hpp>

#include "data/ContentCheck.h"
#include "engine/core/Assets.h"

int main(int argc, char** argv) {
    CLI::App app{"Checks the game's content files and derives the level registry's lists"};
    std::filesystem::path assets;
    bool write = false;
    bool print = false;
    app.add_option("--assets", assets, "content folder (default: the game's)")->check(CLI::ExistingDirectory);
    app.add_flag("--write", write, "store the derived lists in Managers/GridCreator");
    app.add_flag("--print", print, "print the derived lists");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return 2;
    }

    engine::Assets::SetRoot(assets.empty() ? engine::Assets::FindDefaultRoot(argv[0]) : assets);
    ContentCheck check = ContentCheck::Run();
    if (write) {
        std::string error;
        if (!check.Write(error)) {
            std::fprintf(stderr, "content-check: %s\n", error.c_str());
            return 1;
        }
        // What was stale is now written; check again so only real mistakes remain. A clean first
        // check had nothing stale, and the registry written holds the same lists: checking it again
        // (every picture parsed once more, the level fit writes a layout hundreds of times) would
        // only say the same.
        if (!check.Ok() || !check.warnings.empty()) check = ContentCheck::Run();
    }
    if (print && !check.gridCreator.is_null()) {
        for (const char* key : {"meelesMergeOrder", "rangesMergeOrder", "goldMerge"})
            std::printf("%s: %s\n", key, check.gridCreator[key].dump().c_str());
        std::printf("newListLevelBoss:");
        for (const auto& entry : check.gridCreator["newListLevelBoss"])
            std::printf(" %s", entry["level"].dump().c_str());
        std::printf("\n");
    }
    for (const auto& line : check.warnings) std::fprintf(stderr, "warning: %s\n", line.c_str());
    for (const auto& line : check.errors) std::fprintf(stderr, "error: %s\n", line.c_str());
    if (!check.Ok()) {
        std::fprintf(stderr, "content-check: %zu error(s)\n", check.errors.size());
        return 1;
    }
    std::printf("content-check: content is clean\n");
    return 0;
}
