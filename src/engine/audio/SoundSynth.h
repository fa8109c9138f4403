#pragma once
// Turns a SoundRecipe into 16-bit PCM at a given sample rate. SoundBank and SoundPlayer call it
// at load (music on a worker thread); it keeps no state, so calls from several threads are safe.
//
// Levels are normalised so that the bank sounds even: every sound is scaled to the same loudness
// (the loudest 100 ms, roughly weighted for the ear) unless that would push its peak above the
// ceiling, and then the recipe's own "level" trim is applied; music is measured over its whole
// loop instead of its loudest moment. Sounds start and end with short fades so they never click;
// loops (music, looping sounds) instead wrap their tails around to the start, so the last sample
// runs into the first.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/audio/SoundRecipe.h"

namespace engine {

class SoundSynth {
public:
    static constexpr int kMinSampleRate = 8000;
    static constexpr int kMaxSampleRate = 192000;
    // Full scale is 1.
    static constexpr float kSoundLoudness = 0.12f;
    static constexpr float kSoundPeak = 0.7f;
    // Music sits a few decibels under the sounds that play over it.
    static constexpr float kMusicLoudness = 0.05f;
    static constexpr float kMusicPeak = 0.35f;
    static constexpr double kFadeInSeconds = 0.001;
    static constexpr double kFadeOutSeconds = 0.005;

    static constexpr int kMaxChannels = 8;

    // Exactly round(duration × sampleRate) frames, the same sound on each of `channels`
    // interleaved channels. The rate and the channels are clamped to the bounds above.
    static std::vector<int16_t> Render(const SoundRecipe& recipe, int sampleRate, int channels = 1);

    // The measures normalisation uses, on full-scale-1 values.
    static float Peak(std::span<const int16_t> samples);
    static float Loudness(std::span<const int16_t> samples, int sampleRate);
    static float Loudness(std::span<const float> samples, int sampleRate);
};

}  // namespace engine
