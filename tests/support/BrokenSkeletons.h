#pragma once
// The shipped content behind a folder of links, read in place of it while the object lives, but for
// the skeleton files of the units a test breaks, cut short: those units get no template. Make it
// before the scene that should see it is loaded.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "data/ItemID.h"
#include "engine/anim/SkeletonCache.h"
#include "engine/core/Assets.h"
#include "engine/core/SceneManager.h"

class BrokenSkeletons {
public:
    BrokenSkeletons() {
        namespace fs = std::filesystem;
        fs::remove_all(broken_);
        fs::create_directories(broken_ / "skeletons");
        for (const auto& entry : fs::directory_iterator(shipped_))
            if (entry.path().filename() != "skeletons")
                fs::create_symlink(entry.path(), broken_ / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(shipped_ / "skeletons"))
            fs::create_symlink(entry.path(), broken_ / "skeletons" / entry.path().filename());
        UseContent(broken_);
    }
    ~BrokenSkeletons() {
        UseContent(shipped_);
        std::filesystem::remove_all(broken_);
    }
    BrokenSkeletons(const BrokenSkeletons&) = delete;
    BrokenSkeletons& operator=(const BrokenSkeletons&) = delete;

    // Cuts the skeleton file of `unit` short.
    void Break(ItemID unit) {
        const std::filesystem::path file = broken_ / "skeletons" / (ToString(unit) + ".json");
        std::filesystem::remove(file);
        std::ofstream(file) << "{\"bones\": [";
        engine::SkeletonCache::Clear();
    }
    // Reads the content from `root` from the next scene on.
    static void UseContent(const std::filesystem::path& root) {
        engine::SceneManager::UnloadAll();
        engine::SkeletonCache::Clear();
        engine::Assets::SetRoot(root);
    }
    const std::filesystem::path& Shipped() const { return shipped_; }

private:
    std::filesystem::path shipped_ = engine::Assets::Root();
    std::filesystem::path broken_ =
        std::filesystem::temp_directory_path() / ("ml-broken-skeleton-" + std::to_string(::getpid()));
};
