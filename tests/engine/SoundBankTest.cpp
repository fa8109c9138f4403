// The shipped sound bank (assets/audio/bank.json): every name the game plays is there as the right
// kind, and every entry renders short, click-free, within the level bounds, and loops seamlessly.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundSynth.h"

namespace engine {
namespace {

constexpr int kRate = 44100;

const SoundBank& Shipped() {
    static const SoundBank bank = SoundBank::Load();
    return bank;
}

TEST(SoundBank, HoldsEveryNameTheGamePlays) {
    const char* sounds[] = {
        "BtnClick",  "BtnSelect",       "Popup",    "Merge",      "Spawn",       "SpawnQua",
        "Shoot",     "Death",           "Win",      "Lose",       "Coin",        "Wind",
        "ICE",       "RocketExplosion", "NewHero",  "UnlockHero", "UpgradeHero", "PopupEvovleDone",
        "LuckySpin", "Rewarded",        "CAB_Beep", "CAB_Run",    "GUN_Shoot",   "GUN_Hit",
        "BALL"};
    for (const char* name : sounds) {
        const SoundRecipe* recipe = Shipped().Find(name);
        ASSERT_NE(recipe, nullptr) << name;
        EXPECT_FALSE(recipe->music) << name;
    }
    for (const char* name : {"Menu", "Battle"}) {
        const SoundRecipe* recipe = Shipped().Find(name);
        ASSERT_NE(recipe, nullptr) << name;
        EXPECT_TRUE(recipe->music) << name;
    }
    // The spin's ticking runs for as long as the needle moves.
    EXPECT_TRUE(Shipped().Find("LuckySpin")->loop);
    EXPECT_EQ(Shipped().Find("Nope"), nullptr);
}

TEST(SoundBank, SoundsAreShortCleanAndEvenlyLevelled) {
    std::vector<std::pair<std::string, float>> loudness;
    for (const SoundRecipe& recipe : Shipped().Recipes()) {
        if (recipe.music) continue;
        const auto pcm = SoundSynth::Render(recipe, kRate);
        const double seconds = static_cast<double>(pcm.size()) / kRate;
        EXPECT_GT(seconds, 0.02) << recipe.name;
        // The end-of-battle stings fill the wait before the lucky spin (3.5 s) and end well before it.
        const bool sting = recipe.name == "Win" || recipe.name == "Lose";
        EXPECT_LE(seconds, sting ? 2.6 : 1.6) << recipe.name;
        EXPECT_LE(SoundSynth::Peak(pcm), SoundSynth::kSoundPeak + 1e-4f) << recipe.name;
        if (!recipe.loop) {
            EXPECT_LE(std::abs(pcm.front()), 100) << recipe.name;
            EXPECT_LE(std::abs(pcm.back()), 100) << recipe.name;
        } else {
            EXPECT_LE(std::abs(pcm.front() - pcm.back()), 2000) << recipe.name;
        }
        // Compare levels before each entry's own trim.
        loudness.emplace_back(recipe.name,
                              SoundSynth::Loudness(pcm, kRate) / std::pow(10.0f, recipe.level / 20.0f));
    }
    ASSERT_FALSE(loudness.empty());
    for (const auto& [name, level] : loudness) {
        const float db = 20.0f * std::log10(level / SoundSynth::kSoundLoudness);
        EXPECT_LE(db, 0.5f) << name;
        EXPECT_GE(db, -8.0f) << name << " is much quieter than the rest";
    }
}

TEST(SoundBank, MusicLoopsSeamlessly) {
    for (const char* name : {"Menu", "Battle"}) {
        const SoundRecipe& recipe = *Shipped().Find(name);
        const auto pcm = SoundSynth::Render(recipe, kRate);
        const double seconds = static_cast<double>(pcm.size()) / kRate;
        EXPECT_GE(seconds, 16.0) << name;
        EXPECT_LE(seconds, 30.0) << name;
        EXPECT_LE(SoundSynth::Peak(pcm), SoundSynth::kMusicPeak + 1e-4f) << name;
        // The step from the last sample into the first is an ordinary one: within the largest
        // 0.1 % of the steps inside the loop.
        std::vector<int> steps(pcm.size() - 1);
        for (size_t i = 1; i < pcm.size(); ++i) steps[i - 1] = std::abs(pcm[i] - pcm[i - 1]);
        const size_t rank = steps.size() - steps.size() / 1000;
        std::nth_element(steps.begin(), steps.begin() + static_cast<long>(rank), steps.end());
        EXPECT_LE(std::abs(pcm.front() - pcm.back()), steps[rank]) << name;
    }
}

}  // namespace
}  // namespace engine
