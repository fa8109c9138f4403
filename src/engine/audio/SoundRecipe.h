#pragma once
// One entry of the sound bank: how to synthesise a sound or a music loop. SoundRecipeReader builds
// these from assets/audio/bank.json, SoundSynth turns them into PCM, SoundPlayer plays the result.
// Every time is in seconds and every frequency in hertz; music patterns are already expanded into
// notes here, so the synthesiser sees sounds and music the same way.
#include <algorithm>
#include <string>
#include <vector>

namespace engine {

struct SoundRecipe {
    enum class Wave { Sine, Square, Triangle, Saw, Noise };
    enum class Curve { Exponential, Linear };

    // Level over a note's life: attack to 1, decay to sustain, hold until the note's length, release.
    struct Envelope {
        float attack = 0.002f;
        float decay = 0.1f;
        float sustain = 0.0f;  // 0..1
        float release = 0.02f;
    };

    // Pitch glide from the note's frequency to frequency × ratio.
    struct Sweep {
        float ratio = 1.0f;
        float time = 0.0f;  // 0: over the note's length
        Curve curve = Curve::Exponential;
    };

    struct Vibrato {
        float rate = 0.0f;   // hertz
        float depth = 0.0f;  // semitones either side
        float delay = 0.0f;  // seconds before it starts
    };

    // One-pole filters; a cutoff of 0 leaves the filter out. The low-pass cutoff glides from
    // lowpass to lowpassTo over the whole note (release included).
    struct Filter {
        float lowpass = 0.0f;
        float lowpassTo = 0.0f;
        float highpass = 0.0f;
    };

    struct Note {
        double start = 0.0;
        float length = 0.0f;  // until the release begins
        float freq = 0.0f;    // for noise, the rate of new random values (0: white)
        float velocity = 1.0f;
    };

    // Shorter edges than these click however a recipe is written; the synthesiser keeps to them.
    static constexpr float kMinAttack = 0.001f;
    static constexpr float kMinRelease = 0.003f;

    // One layer: an oscillator shaped by envelope, sweep, vibrato and filter, played as notes.
    struct Voice {
        Wave wave = Wave::Sine;
        float duty = 0.5f;  // square waves only
        float gain = 1.0f;
        Envelope envelope;
        Sweep sweep;
        Vibrato vibrato;
        Filter filter;
        std::vector<Note> notes;

        // Seconds from a note's start until it falls silent. A sustain-less envelope is a pluck: it
        // rings through its attack and decay whatever the note's length.
        double NoteSeconds(const Note& note) const {
            const double attack = std::max(envelope.attack, kMinAttack);
            if (envelope.sustain <= 0.0f) return attack + envelope.decay;
            return note.length + std::max(envelope.release, kMinRelease);
        }
    };

    // A feedback echo; for music it wraps around the loop so the repeat stays seamless.
    struct Echo {
        float delay = 0.0f;  // 0: no echo
        float feedback = 0.0f;
        float mix = 0.0f;
    };

    std::string name;
    bool music = false;
    bool loop = false;          // music always loops; a looping sound plays until stopped
    double duration = 0.0;      // exact length of the rendered PCM (one loop for loops)
    float level = 0.0f;         // decibels applied after normalisation
    int maxCopies = 3;          // simultaneous copies of this sound
    float minInterval = 0.03f;  // seconds between two starts of this sound
    Echo echo;
    std::vector<Voice> voices;
};

}  // namespace engine
