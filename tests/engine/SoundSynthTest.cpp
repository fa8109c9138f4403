// The synthesiser: exact lengths at any rate, level normalisation (loudness, peak ceiling, trim),
// click-free ends for sounds and seamless loop points for loops.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/SoundRecipeReader.h"
#include "engine/audio/SoundSynth.h"

namespace engine {
namespace {

SoundRecipe Recipe(const std::string& entry, bool music = false) {
    const std::string text =
        std::string(music ? R"({"music": {"T": )" : R"({"sounds": {"T": )") + entry + "}}";
    return SoundRecipeReader::ReadBank(nlohmann::json::parse(text), "test.json").at(0);
}

float Db(float ratio) { return 20.0f * std::log10(ratio); }

// The largest step between neighbouring samples, and the step from the last sample back to the first.
int LargestStep(const std::vector<int16_t>& pcm) {
    int largest = 0;
    for (size_t i = 1; i < pcm.size(); ++i) largest = std::max(largest, std::abs(pcm[i] - pcm[i - 1]));
    return largest;
}
int WrapStep(const std::vector<int16_t>& pcm) { return std::abs(pcm.front() - pcm.back()); }

TEST(SoundSynth, RendersExactlyTheDurationAtAnyRate) {
    const std::tuple<const char*, int, size_t> cases[] = {
        {R"({"duration": 0.1, "voices": [{"wave": "sine", "freq": 440}]})", 44100, 4410},
        {R"({"duration": 0.0333, "voices": [{"wave": "square", "freq": 440}]})", 48000, 1598},
        {R"({"duration": 0.25, "voices": [{"wave": "noise", "length": 1}]})", 22050, 5513},
        {R"({"loop": true, "duration": 0.428, "voices": [{"wave": "triangle", "freq": 1800}]})", 44100,
         18875},
        // No duration: the end of the last note, 0.2 + 0.001 + 0.1 s.
        {R"({"voices": [{"wave": "saw", "freq": 220, "start": 0.2, "envelope": {"attack": 0.001, "decay": 0.1}}]})",
         10000, 3010},
        // Rates outside what the synthesiser supports are clamped, not trusted.
        {R"({"duration": 0.5, "voices": [{"wave": "sine", "freq": 440}]})", 1, 4000},
    };
    for (const auto& [entry, rate, samples] : cases)
        EXPECT_EQ(SoundSynth::Render(Recipe(entry), rate).size(), samples) << entry;
    EXPECT_EQ(
        SoundSynth::Render(
            Recipe(R"({"tempo": 120, "beats": 8, "tracks": [{"wave": "sine", "pattern": "C4"}]})", true),
            22050)
            .size(),
        88200u);
}

TEST(SoundSynth, InterleavesTheSameSoundOnEveryChannel) {
    // The device's layout: a stereo or surround device gets the mono bank on every channel.
    const SoundRecipe recipe = Recipe(R"({"voices": [{"wave": "saw", "freq": 330, "length": 0.1}]})");
    const auto mono = SoundSynth::Render(recipe, 22050);
    for (const int channels : {2, 6}) {
        const auto wide = SoundSynth::Render(recipe, 22050, channels);
        ASSERT_EQ(wide.size(), mono.size() * channels);
        for (size_t i = 0; i < wide.size(); ++i)
            ASSERT_EQ(wide[i], mono[i / channels]) << channels << " at " << i;
    }
}

TEST(SoundSynth, NormalisesLoudnessUnderAPeakCeiling) {
    constexpr int kRate = 22050;
    const float target = SoundSynth::kSoundLoudness;
    // A whisper and a shout of the same tone come out equally loud.
    for (const char* gain : {"0.01", "1", "4"}) {
        const auto pcm =
            SoundSynth::Render(Recipe(std::string(R"({"voices": [{"wave": "sine", "freq": 440, "gain": )") +
                                      gain + R"(, "length": 0.5, "envelope": {"sustain": 1}}]})"),
                               kRate);
        EXPECT_NEAR(Db(SoundSynth::Loudness(pcm, kRate) / target), 0.0f, 0.3f) << "gain " << gain;
        EXPECT_LE(SoundSynth::Peak(pcm), SoundSynth::kSoundPeak + 1e-4f) << "gain " << gain;
    }
    // A lone spike would need an enormous peak to reach the loudness: the ceiling wins.
    const auto spike = SoundSynth::Render(
        Recipe(
            R"({"duration": 0.5, "voices": [{"wave": "square", "freq": 2000, "envelope": {"decay": 0.004}}]})"),
        kRate);
    EXPECT_NEAR(SoundSynth::Peak(spike), SoundSynth::kSoundPeak, 2e-3f);
    EXPECT_LT(SoundSynth::Loudness(spike, kRate), target);
    // The recipe's trim applies after normalisation.
    const auto quieter = SoundSynth::Render(
        Recipe(
            R"({"level": -6, "voices": [{"wave": "sine", "freq": 440, "length": 0.5, "envelope": {"sustain": 1}}]})"),
        kRate);
    EXPECT_NEAR(Db(SoundSynth::Loudness(quieter, kRate) / target), -6.0f, 0.3f);
    // Music sits below the sounds.
    const auto music = SoundSynth::Render(
        Recipe(
            R"({"tempo": 120, "beats": 4, "tracks": [{"wave": "saw", "gain": 3, "pattern": "C3+G3", "step": 4,
                   "envelope": {"sustain": 1}}]})",
            true),
        kRate);
    EXPECT_LE(SoundSynth::Peak(music), SoundSynth::kMusicPeak + 1e-4f);
    // Silence stays silence rather than dividing by zero.
    const auto silent = SoundSynth::Render(
        Recipe(R"({"duration": 0.1, "voices": [{"wave": "sine", "freq": 440, "gain": 0}]})"), kRate);
    EXPECT_EQ(SoundSynth::Peak(silent), 0.0f);
}

TEST(SoundSynth, SoundsStartAndEndAtSilence) {
    constexpr int kRate = 44100;
    const char* cases[] = {
        // A full-level square cut off by the sound's end, mid-note.
        R"({"duration": 0.1, "voices": [{"wave": "square", "freq": 440, "length": 1, "envelope": {"sustain": 1}}]})",
        // White noise from the first sample, with no attack written.
        R"({"duration": 0.1, "voices": [{"wave": "noise", "length": 1, "envelope": {"attack": 0, "sustain": 1}}]})",
    };
    for (const char* entry : cases) {
        const auto pcm = SoundSynth::Render(Recipe(entry), kRate);
        ASSERT_GT(pcm.size(), 100u);
        EXPECT_LE(std::abs(pcm.front()), 100) << entry;
        EXPECT_LE(std::abs(pcm.back()), 100) << entry;
    }
    // A layer that starts and stops inside the sound, with no attack or release written: a square
    // starts at full level, so only the envelope's shortest edges keep it from clicking.
    const auto late = SoundSynth::Render(
        Recipe(R"({"duration": 0.2, "voices": [{"wave": "square", "freq": 440, "start": 0.05, "length": 0.05,
                                               "envelope": {"attack": 0, "sustain": 1, "release": 0}}]})"),
        kRate);
    const int peak = static_cast<int>(SoundSynth::Peak(late) * 32767);
    const size_t onset = static_cast<size_t>(0.05 * kRate), stop = static_cast<size_t>(0.1 * kRate);
    for (size_t i = onset; i < onset + 4; ++i)
        EXPECT_LT(std::abs(late[i]), peak / 4) << "onset + " << i - onset;
    int released = 0;
    for (size_t i = stop; i < stop + static_cast<size_t>(0.002 * kRate); ++i)
        released = std::max(released, std::abs(late[i]));
    EXPECT_GT(released, peak / 4) << "the note stops dead instead of releasing";
}

TEST(SoundSynth, LoopsRunFromTheirLastSampleIntoTheirFirst) {
    constexpr int kRate = 44100;
    const std::pair<const char*, bool> cases[] = {
        // A note whose release runs past the loop's end, with an echo that crosses it too.
        {R"({"loop": true, "duration": 1.0, "echo": {"delay": 0.3, "feedback": 0.5, "mix": 0.5},
             "voices": [{"wave": "sine", "freq": 137.3, "start": 0.5, "length": 0.45,
                         "envelope": {"attack": 0.01, "sustain": 1, "release": 0.3}}]})",
         false},
        // Music: held chords on the last step ring on into the first bar.
        {R"({"tempo": 120, "beats": 4, "echo": {"delay": 0.75, "feedback": 0.4, "mix": 0.3},
             "tracks": [{"wave": "triangle", "pattern": "C4 E4 G4 C5+E5", "step": 1,
                         "envelope": {"attack": 0.05, "sustain": 0.8, "release": 0.8}}]})",
         true},
    };
    for (const auto& [entry, music] : cases) {
        const auto pcm = SoundSynth::Render(Recipe(entry, music), kRate);
        // The seam is no larger a step than the signal takes elsewhere, and it is not silence.
        EXPECT_LE(WrapStep(pcm), LargestStep(pcm)) << entry;
        EXPECT_GT(std::abs(pcm.front()) + std::abs(pcm.back()), 50) << entry;
    }
}

TEST(SoundSynth, SameRecipeSameSamples) {
    // The noise is seeded from the name: two loads of the bank sound the same, and tests can rely on it.
    const SoundRecipe recipe = Recipe(
        R"({"voices": [{"wave": "noise", "freq": 3000, "length": 0.2}, {"wave": "noise", "length": 0.2}]})");
    EXPECT_EQ(SoundSynth::Render(recipe, 22050), SoundSynth::Render(recipe, 22050));
}

}  // namespace
}  // namespace engine
