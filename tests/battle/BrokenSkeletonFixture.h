#pragma once
// A battle scene on the shipped content behind a folder of links, but for the skeleton files of the
// units a test breaks, cut short: those units get no template.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "DragFixture.h"
#include "engine/anim/SkeletonCache.h"
#include "engine/core/Assets.h"

struct BrokenSkeletonFixture : DragFixture {
    std::filesystem::path shipped = engine::Assets::Root();
    std::filesystem::path broken =
        std::filesystem::temp_directory_path() / ("ml-broken-skeleton-" + std::to_string(::getpid()));

    void SetUp() override {
        namespace fs = std::filesystem;
        DragFixture::SetUp();
        fs::remove_all(broken);
        fs::create_directories(broken / "skeletons");
        for (const auto& entry : fs::directory_iterator(shipped))
            if (entry.path().filename() != "skeletons")
                fs::create_symlink(entry.path(), broken / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(shipped / "skeletons"))
            fs::create_symlink(entry.path(), broken / "skeletons" / entry.path().filename());
        UseContent(broken);
    }
    void TearDown() override {
        DragFixture::TearDown();
        UseContent(shipped);
        std::filesystem::remove_all(broken);
    }
    // Cuts the skeleton file of `unit` short (before the scene is loaded).
    void BreakSkeleton(ItemID unit) {
        const std::filesystem::path file = broken / "skeletons" / (ToString(unit) + ".json");
        std::filesystem::remove(file);
        std::ofstream(file) << "{\"bones\": [";
        engine::SkeletonCache::Clear();
    }
    static void UseContent(const std::filesystem::path& root) {
        engine::SceneManager::UnloadAll();
        engine::SkeletonCache::Clear();
        engine::Assets::SetRoot(root);
    }
};
