#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

namespace engine {
namespace {
using Recipe = SoundRecipe;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

constexpr int kControlBlock = 32;  // samples between control values (about 0.7 ms)
constexpr double kVibratoRamp = 0.15;
constexpr double kLoudnessWindow = 0.1;
constexpr double kLoudnessHighpass = 150.0;  // a rough ear weighting: rumble counts for less

constexpr int kSineBits = 12;
constexpr int kSineSize = 1 << kSineBits;

const std::array<float, kSineSize + 1>& SineTable() {
    static const std::array<float, kSineSize + 1> table = [] {
        std::array<float, kSineSize + 1> t{};
        for (int i = 0; i <= kSineSize; ++i) t[i] = static_cast<float>(std::sin(kTwoPi * i / kSineSize));
        return t;
    }();
    return table;
}

// phase in [0, 1)
inline float Sine(const std::array<float, kSineSize + 1>& table, double phase) {
    const double position = phase * kSineSize;
    const int index = static_cast<int>(position);
    const float frac = static_cast<float>(position - index);
    return table[index] + (table[index + 1] - table[index]) * frac;
}

// Band-limited step correction for the naive square and saw, which alias harshly otherwise.
inline float PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return static_cast<float>(t + t - t * t - 1.0);
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return static_cast<float>(t * t + t + t + 1.0);
    }
    return 0.0f;
}

struct Noise {
    uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(static_cast<int32_t>(state)) * (1.0f / 2147483648.0f);
    }
};

float OnePoleCoefficient(double cutoff, int rate) {
    return static_cast<float>(1.0 - std::exp(-kTwoPi * std::min(cutoff, 0.45 * rate) / rate));
}

// Adds one note of a voice into `out` from the note's start; samples past the end are dropped.
// Envelope, pitch and cutoff move at a control rate of one value per block (linear in between
// for the envelope), which keeps the per-sample loop to the oscillator and the filters; one copy
// per wave keeps the oscillator choice out of it too.
template <Recipe::Wave kWave>
void RenderNote(const Recipe::Voice& voice, const Recipe::Note& note, int rate, uint32_t seed,
                std::span<float> out) {
    const auto& table = SineTable();
    const auto& env = voice.envelope;
    const double attack = std::max(Recipe::kMinAttack, env.attack) * static_cast<double>(rate);
    const double decay = std::max(1.0, env.decay * static_cast<double>(rate));
    const double release = std::max(Recipe::kMinRelease, env.release) * static_cast<double>(rate);
    const double sustain = env.sustain;
    const double total = voice.NoteSeconds(note) * rate;
    // A pluck never releases; otherwise the release begins at the note's length.
    const double gate = sustain <= 0.0 ? total : std::max(0.0, note.length * static_cast<double>(rate));

    const int64_t start = std::llround(note.start * rate);
    const int64_t end =
        std::min<int64_t>(start + static_cast<int64_t>(std::ceil(total)), static_cast<int64_t>(out.size()));
    if (start < 0 || start >= end) return;

    const auto level = [&](double t) {
        if (t < attack) return t / attack;
        if (t < attack + decay) {
            const double x = 1.0 - (t - attack) / decay;
            return sustain + (1.0 - sustain) * x * x * x;
        }
        return sustain;
    };
    const double gateLevel = level(gate);
    const auto envelope = [&](double t) {
        if (t < gate) return level(t);
        const double x = std::max(0.0, 1.0 - (t - gate) / release);
        return gateLevel * x * x * x;
    };
    const float amplitude = voice.gain * note.velocity;

    // Pitch: the note's frequency, glided by the sweep and wobbled by the vibrato.
    const auto& sweep = voice.sweep;
    const double sweepSamples =
        std::max(1.0, (sweep.time > 0.0f ? sweep.time : note.length) * static_cast<double>(rate));
    const auto pitch = [&](double t) {
        const double x = std::min(1.0, t / sweepSamples);
        double ratio = sweep.ratio == 1.0f ? 1.0
                       : sweep.curve == Recipe::Curve::Exponential
                           ? std::pow(static_cast<double>(sweep.ratio), x)
                           : 1.0 + (sweep.ratio - 1.0) * x;
        const auto& vibrato = voice.vibrato;
        const double vibratoStart = vibrato.delay * static_cast<double>(rate);
        if (vibrato.rate > 0.0f && vibrato.depth > 0.0f && t >= vibratoStart) {
            double lfo = (t - vibratoStart) * vibrato.rate / rate;
            lfo -= std::floor(lfo);
            const double ramp = std::min(1.0, (t - vibratoStart) / (kVibratoRamp * rate));
            ratio *= std::exp2(vibrato.depth * ramp * Sine(table, lfo) / 12.0);
        }
        return std::min(0.45, static_cast<double>(note.freq) / rate * ratio);
    };

    // Filters: the low-pass cutoff glides exponentially over the whole note.
    const auto& filter = voice.filter;
    const bool lowpass = filter.lowpass > 0.0f;
    const double cutoffRatio = lowpass ? static_cast<double>(filter.lowpassTo) / filter.lowpass : 1.0;
    const bool highpass = filter.highpass > 0.0f;
    const float highCoefficient = highpass ? OnePoleCoefficient(filter.highpass, rate) : 0.0f;
    float lowCoefficient = 1.0f, lowKeep = 0.0f, lowState = 0.0f, highState = 0.0f;
    const float highKeep = 1.0f - highCoefficient;

    Noise noise{seed | 1u};
    const bool whiteNoise = note.freq <= 0.0f;
    float noiseFrom = 0.0f, noiseTo = noise.Next();
    double phase = 0.0;
    const int64_t count = end - start;
    float* target = out.data() + start;
    double envelopeFrom = envelope(0.0);
    for (int64_t block = 0; block < count; block += kControlBlock) {
        const int64_t n = std::min<int64_t>(kControlBlock, count - block);
        const double t = static_cast<double>(block);
        const double envelopeTo = envelope(t + static_cast<double>(n));
        const float envelopeStep = static_cast<float>((envelopeTo - envelopeFrom) / static_cast<double>(n));
        const float gainFrom = static_cast<float>(envelopeFrom) * amplitude;
        const float gainStep = envelopeStep * amplitude;
        envelopeFrom = envelopeTo;
        const double increment = pitch(t);
        if (lowpass) {
            lowCoefficient = OnePoleCoefficient(filter.lowpass * std::pow(cutoffRatio, t / total), rate);
            lowKeep = 1.0f - lowCoefficient;
        }

        float gain = gainFrom;
        for (int64_t j = 0; j < n; ++j) {
            float value = 0.0f;
            if constexpr (kWave == Recipe::Wave::Sine) {
                value = Sine(table, phase);
            } else if constexpr (kWave == Recipe::Wave::Square) {
                value = phase < voice.duty ? 1.0f : -1.0f;
                value += PolyBlep(phase, increment);
                double falling = phase + 1.0 - voice.duty;
                if (falling >= 1.0) falling -= 1.0;
                value -= PolyBlep(falling, increment);
            } else if constexpr (kWave == Recipe::Wave::Saw) {
                // Half a cycle on, so the wave starts at zero rather than at -1.
                double shifted = phase + 0.5;
                if (shifted >= 1.0) shifted -= 1.0;
                value = static_cast<float>(2.0 * shifted - 1.0) - PolyBlep(shifted, increment);
            } else if constexpr (kWave == Recipe::Wave::Triangle) {
                double shifted = phase + 0.75;
                if (shifted >= 1.0) shifted -= 1.0;
                value = static_cast<float>(4.0 * std::abs(shifted - 0.5) - 1.0);
            } else {
                value =
                    whiteNoise ? noise.Next() : noiseFrom + (noiseTo - noiseFrom) * static_cast<float>(phase);
            }
            phase += increment;
            if (phase >= 1.0) {
                phase -= 1.0;
                if constexpr (kWave == Recipe::Wave::Noise) {
                    noiseFrom = noiseTo;
                    noiseTo = noise.Next();
                }
            }
            float sample = value * gain;
            gain += gainStep;
            // Written so that only one multiply-add depends on the previous sample.
            if (lowpass) {
                lowState = lowKeep * lowState + lowCoefficient * sample;
                sample = lowState;
            }
            if (highpass) {
                highState = highKeep * highState + highCoefficient * sample;
                sample -= highState;
            }
            target[block + j] += sample;
        }
    }
}

void RenderNote(const Recipe::Voice& voice, const Recipe::Note& note, int rate, uint32_t seed,
                std::span<float> out) {
    switch (voice.wave) {
        case Recipe::Wave::Sine:
            return RenderNote<Recipe::Wave::Sine>(voice, note, rate, seed, out);
        case Recipe::Wave::Square:
            return RenderNote<Recipe::Wave::Square>(voice, note, rate, seed, out);
        case Recipe::Wave::Triangle:
            return RenderNote<Recipe::Wave::Triangle>(voice, note, rate, seed, out);
        case Recipe::Wave::Saw:
            return RenderNote<Recipe::Wave::Saw>(voice, note, rate, seed, out);
        case Recipe::Wave::Noise:
            return RenderNote<Recipe::Wave::Noise>(voice, note, rate, seed, out);
    }
}

// Feedback echo. For a loop the delay line wraps: two passes let the repeats of the loop's end
// settle into its start, as they would when the loop plays over and over.
void ApplyEcho(const Recipe::Echo& echo, bool loop, int rate, std::vector<float>& samples) {
    const size_t n = samples.size();
    size_t delay = static_cast<size_t>(std::llround(echo.delay * static_cast<double>(rate)));
    if (loop && n > 0) delay %= n;
    if (delay == 0 || echo.mix <= 0.0f || n == 0) return;
    std::vector<float> wet(n, 0.0f);
    for (int pass = 0; pass < (loop ? 2 : 1); ++pass) {
        if (loop) {
            for (size_t i = 0; i < delay; ++i)
                wet[i] = samples[n - delay + i] + echo.feedback * wet[n - delay + i];
        }
        for (size_t i = delay; i < n; ++i) wet[i] = samples[i - delay] + echo.feedback * wet[i - delay];
    }
    for (size_t i = 0; i < n; ++i) samples[i] += echo.mix * wet[i];
}

float MeanLoudness(std::span<const float> samples, int rate) {
    if (samples.empty()) return 0.0f;
    const float coefficient = OnePoleCoefficient(kLoudnessHighpass, rate);
    float low = 0.0f;
    double sum = 0.0;
    for (const float x : samples) {
        low += coefficient * (x - low);
        sum += static_cast<double>(x - low) * (x - low);
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

float PeakOf(std::span<const float> samples) {
    float peak = 0.0f;
    for (const float x : samples) peak = std::max(peak, std::abs(x));
    return peak;
}

// Raised-cosine ramps over both ends.
void FadeEnds(int rate, std::vector<float>& samples) {
    const size_t n = samples.size();
    const size_t in = std::min(n, static_cast<size_t>(SoundSynth::kFadeInSeconds * rate) + 1);
    const size_t out = std::min(n, static_cast<size_t>(SoundSynth::kFadeOutSeconds * rate) + 1);
    for (size_t i = 0; i < in; ++i)
        samples[i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * i / in));
    for (size_t i = 0; i < out; ++i)
        samples[n - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * i / out));
}

}  // namespace

std::vector<int16_t> SoundSynth::Render(const SoundRecipe& recipe, int sampleRate, int channels) {
    const int rate = std::clamp(sampleRate, kMinSampleRate, kMaxSampleRate);
    const size_t n = static_cast<size_t>(std::llround(recipe.duration * rate));

    // A loop renders its notes' tails past the end and folds them back onto the start.
    size_t length = n;
    if (recipe.loop) {
        for (const auto& voice : recipe.voices)
            for (const auto& note : voice.notes)
                length = std::max(
                    length,
                    static_cast<size_t>(std::ceil((note.start + voice.NoteSeconds(note)) * rate)) + 2);
    }
    std::vector<float> mix(length, 0.0f);
    const uint32_t nameSeed = static_cast<uint32_t>(std::hash<std::string>{}(recipe.name));
    for (size_t v = 0; v < recipe.voices.size(); ++v) {
        const auto& voice = recipe.voices[v];
        for (size_t k = 0; k < voice.notes.size(); ++k)
            RenderNote(voice, voice.notes[k], rate,
                       nameSeed * 2654435761u + static_cast<uint32_t>(v * 7919 + k), mix);
    }
    if (recipe.loop && n > 0) {
        for (size_t i = n; i < length; ++i) mix[i % n] += mix[i];
    }
    mix.resize(n);
    ApplyEcho(recipe.echo, recipe.loop, rate, mix);

    const float loudness = recipe.music ? MeanLoudness(mix, rate) : Loudness(mix, rate);
    const float peak = PeakOf(mix);
    float gain = 0.0f;
    if (peak > 0.0f && loudness > 0.0f) {
        const float targetLoudness = recipe.music ? kMusicLoudness : kSoundLoudness;
        const float ceiling = recipe.music ? kMusicPeak : kSoundPeak;
        gain = std::min(targetLoudness / loudness, ceiling / peak) * std::pow(10.0f, recipe.level / 20.0f);
        gain = std::min(gain, 0.98f / peak);
    }
    for (float& x : mix) x *= gain;
    if (!recipe.loop) FadeEnds(rate, mix);

    const size_t width = static_cast<size_t>(std::clamp(channels, 1, kMaxChannels));
    std::vector<int16_t> pcm(n * width);
    for (size_t i = 0; i < n; ++i) {
        const auto sample = static_cast<int16_t>(std::lrint(std::clamp(mix[i], -1.0f, 1.0f) * 32767.0f));
        std::fill_n(pcm.begin() + static_cast<std::ptrdiff_t>(i * width), width, sample);
    }
    return pcm;
}

float SoundSynth::Peak(std::span<const int16_t> samples) {
    int peak = 0;
    for (const int16_t x : samples) peak = std::max(peak, std::abs(static_cast<int>(x)));
    return static_cast<float>(peak) / 32767.0f;
}

float SoundSynth::Loudness(std::span<const int16_t> samples, int sampleRate) {
    std::vector<float> values(samples.size());
    std::transform(samples.begin(), samples.end(), values.begin(), [](int16_t x) { return x / 32767.0f; });
    return Loudness(values, sampleRate);
}

float SoundSynth::Loudness(std::span<const float> samples, int sampleRate) {
    const int rate = std::clamp(sampleRate, kMinSampleRate, kMaxSampleRate);
    const size_t window = static_cast<size_t>(kLoudnessWindow * rate);
    if (samples.size() <= window) return MeanLoudness(samples, rate);
    // Weighted energy in blocks of a tenth of the window; the loudest run of ten blocks wins.
    constexpr size_t kBlocksPerWindow = 10;
    const size_t block = window / kBlocksPerWindow;
    const float coefficient = OnePoleCoefficient(kLoudnessHighpass, rate);
    std::vector<double> energy;
    energy.reserve(samples.size() / block + 1);
    float low = 0.0f;
    for (size_t from = 0; from < samples.size(); from += block) {
        const size_t to = std::min(samples.size(), from + block);
        float sum = 0.0f;
        for (size_t i = from; i < to; ++i) {
            low = (1.0f - coefficient) * low + coefficient * samples[i];
            const float weighted = samples[i] - low;
            sum += weighted * weighted;
        }
        energy.push_back(sum);
    }
    double sum = 0.0, loudest = 0.0;
    for (size_t i = 0; i < energy.size(); ++i) {
        sum += energy[i];
        if (i >= kBlocksPerWindow) sum -= energy[i - kBlocksPerWindow];
        if (i + 1 >= kBlocksPerWindow) loudest = std::max(loudest, sum);
    }
    return static_cast<float>(
        std::sqrt(std::max(0.0, loudest) / static_cast<double>(block * kBlocksPerWindow)));
}

}  // namespace engine
