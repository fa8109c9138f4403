// Opening the settings popup, drawn in software at 540 x 960: the frame that opens it (its first
// drawn pixels come in that very frame: frames_to_pixels 0), the frames of its opening animation,
// and the first opening of all, which builds the popup and rasterises its art as it grows. The
// opening frame is timed after a frame without the popup, as in the game (a frame the same as the
// last is drawn from what the compositor kept), and its heap allocations are counted.
#define ML_ALLOCATION_COUNTS_ONLY  // the program's counting allocator lives in BattleBench.cpp
#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/PersistentData.h"
#include "engine/render/Textures.h"
#include "profile/ShopManager.h"
#include "profile/TimeSchedule.h"
#include "profile/User.h"
#include "ui/PopupCard.h"
#include "ui/PopupFrame.h"
#include "ui/PopupManager.h"
#include "ui/PopupShop.h"
#include "ui/PopupTemplates.h"

namespace {
using Korvel::Core::Popup;
using Korvel::Core::PopupManager;

struct Session {
    engine::App app;
    PopupManager* manager = nullptr;

    bool Open(benchmark::State& state) {
        engine::Log::SetQuiet(true);
        engine::AppOptions options;
        options.mode = engine::AppOptions::Mode::Headless;
        std::string error;
        if (!app.Open(options, error)) {
            state.SkipWithError(error.c_str());
            return false;
        }
        engine::SceneManager::Register("Bench", [](engine::Scene&) {});
        engine::SceneManager::LoadSceneNow("Bench");
        manager = &PopupManager::Create(PopupTemplates::All(), PopupTemplates::PreInstants());
        app.StepFrame();
        return true;
    }
    ~Session() { engine::SceneManager::UnloadAll(); }
    std::array<uint8_t, 4> Centre() {
        engine::Image32 frame;
        app.renderer().ReadPixels(frame);
        const uint8_t* p =
            frame.rgba.data() + (static_cast<size_t>(frame.height / 2) * frame.width + frame.width / 2) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

void BM_PopupOpenFrame(benchmark::State& state) {
    Session session;
    if (!session.Open(state)) return;
    // Counted once: frames after the opening one until the panel's middle changes.
    const auto before = session.Centre();
    session.manager->OpenPopup<Popup>(PopupID::PopupSetting);
    int frames = 0;
    for (session.app.StepFrame(); session.Centre() == before && frames < 10; session.app.StepFrame())
        ++frames;
    for (int i = 0; i < 60; ++i) session.app.StepFrame();
    long long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        session.manager->DisableAllPopup();
        session.app.StepFrame();  // the screen without it
        state.ResumeTiming();
        const long long before = AllocationCount();
        session.manager->OpenPopup<Popup>(PopupID::PopupSetting);
        session.app.StepFrame();
        allocations += AllocationCount() - before;
    }
    state.counters["frames_to_pixels"] = frames;
    state.counters["allocs_per_open"] =
        static_cast<double>(allocations) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_PopupOpenFrame)->Unit(benchmark::kMillisecond);

void BM_PopupOpeningAnimationFrame(benchmark::State& state) {
    Session session;
    if (!session.Open(state)) return;
    const int frames = static_cast<int>(PopupFrame::kOpenSeconds * 60) + 1;
    session.manager->OpenPopup<Popup>(PopupID::PopupSetting);
    for (int i = 0; i < 60; ++i) session.app.StepFrame();
    for (auto _ : state) {
        session.manager->DisableAllPopup();
        session.manager->OpenPopup<Popup>(PopupID::PopupSetting);
        for (int i = 0; i < frames; ++i) session.app.StepFrame();
    }
    state.SetItemsProcessed(state.iterations() * frames);  // items: frames of the animation
}
BENCHMARK(BM_PopupOpeningAnimationFrame)->Unit(benchmark::kMillisecond);

// The whole opening animation of a popup never opened before, with nothing rasterised yet.
void BM_PopupFirstOpenCold(benchmark::State& state) {
    Session session;
    if (!session.Open(state)) return;
    const int frames = static_cast<int>(PopupFrame::kOpenSeconds * 60) + 1;
    double slowest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        session.manager->DisableAllPopup();
        if (Popup* built = session.manager->GetPopup(PopupID::PopupSetting))
            engine::GameObject::DestroyImmediate(&built->gameObject());
        std::erase_if(session.manager->popups, [](const auto& ref) { return !ref.get(); });
        engine::Textures::Clear();
        state.ResumeTiming();
        session.manager->OpenPopup<Popup>(PopupID::PopupSetting);
        for (int i = 0; i < frames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            session.app.StepFrame();
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            slowest = std::max(slowest, took.count());
        }
    }
    state.counters["slowest_frame_ms"] = slowest;
}
BENCHMARK(BM_PopupFirstOpenCold)->Unit(benchmark::kMillisecond)->Iterations(5);
}  // namespace

// The card popup open on its melee cards, scrolled down and back a little every frame (cells move
// to new items and are bound again as they cross the edge), in software at 540 x 960.
void BM_CardPopupScrollFrame(benchmark::State& state) {
    Session session;
    if (!session.Open(state)) return;
    session.manager->OpenPopup<Popup>(PopupID::PopupCard);
    auto* card = dynamic_cast<PopupCard*>(session.manager->GetPopup(PopupID::PopupCard));
    if (!card) return state.SkipWithError("no card popup");
    card->SetTab(PopupCard::PopupCardTab::Melee);
    for (int i = 0; i < 90; ++i) session.app.StepFrame();
    engine::ScrollGrid& grid = *card->cardGrid.get();
    int frame = 0;
    for (auto _ : state) {
        grid.SetScroll(grid.maxScroll() * static_cast<float>(frame % 60) / 60.f);
        session.app.StepFrame();
        ++frame;
    }
}
BENCHMARK(BM_CardPopupScrollFrame)->Unit(benchmark::kMillisecond);

// The shop open, with its cooldown running (the time left ticks every second of the clock), its
// list scrolled down and back a little every frame, in software at 540 x 960. allocs_per_frame
// counts the heap allocations of those frames, which should be none.
void BM_ShopPopupScrollFrame(benchmark::State& state) {
    char folder[] = "/tmp/ml-bench-shop-XXXXXX";
    if (!mkdtemp(folder)) return state.SkipWithError("no scratch folder");
    engine::PersistentData::SetFolder(folder);
    engine::AtomicFile::SetSyncEnabled(false);
    {
        Session session;
        if (!session.Open(state)) return;
        User::Instance().ResetForTests();
        User::Instance().Init();
        auto& managers = engine::GameObject::Create("Managers");
        managers.AddComponent<TimeSchedule>().Init();
        auto& shop = managers.AddComponent<ShopManager>();
        shop.Init();
        shop.CountVideo();  // the cooldown runs: the cell's time left changes every second
        session.manager->OpenPopup<Popup>(PopupID::PopupShop);
        auto* popup = dynamic_cast<PopupShop*>(session.manager->GetPopup(PopupID::PopupShop));
        if (!popup) return state.SkipWithError("no shop popup");
        engine::ScrollGrid& grid = *popup->grid.get();
        int frame = 0;
        const auto step = [&] {
            grid.SetScroll(grid.maxScroll() * static_cast<float>(frame % 60) / 60.f);
            session.app.StepFrame();
            ++frame;
        };
        for (int i = 0; i < 90; ++i) step();  // opened, every position drawn once
        long long allocs = 0, frames = 0;
        for (auto _ : state) {
            const long long before = AllocationCount();
            TraceAllocations(true);
            step();
            TraceAllocations(false);
            allocs += AllocationCount() - before;
            ++frames;
        }
        state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / frames : 0;
        state.counters["seconds_ticked"] = std::floor(ShopManager::CooldownTimer()->runSeconds());
        User::Instance().ResetForTests();
    }
    engine::PersistentData::Reset();
    engine::AtomicFile::SetSyncEnabled(true);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ShopPopupScrollFrame)->Unit(benchmark::kMillisecond)->MinTime(3);  // seconds tick
