#pragma once
// Reads the sound bank's recipes (assets/audio/bank.json) into SoundRecipe values. SoundBank calls
// it at load; the content check can call it to report authoring errors. Every error is an
// AssetError whose text names the file, the entry and the field, e.g.
//   .../audio/bank.json: sound "Coin": voices[1].envelope.sustain: 1.5 is above 1
//
// The document:
//   { "sounds": { NAME: SOUND, ... }, "music": { NAME: MUSIC, ... } }
// SOUND: "voices" (list of VOICE), and optionally "duration" (seconds; by default the end of the
//   last note's release), "level" (decibels after normalisation), "maxCopies", "minInterval",
//   "loop" (plays until stopped; needs "duration", the loop length), "echo".
// VOICE: "wave" (sine, square, triangle, saw, noise) and either "freq" (hertz, or a note name such
//   as "A4") with optional "start" and "length", or "notes" (note names, hertz, or "." for a rest)
//   spaced by "step" seconds; optionally "gain", "duty", "envelope" {attack, decay, sustain,
//   release}, "sweep" {"to" hertz or "semitones", "time", "curve": exp or linear}, "vibrato"
//   {rate, depth in semitones, delay}, "lowpass" (hertz, or {"from", "to"}), "highpass" (hertz).
//   An envelope without sustain is a pluck: its notes ring through attack and decay whatever
//   their length.
// MUSIC: "tempo" (beats per minute), "beats" (loop length), "tracks" (list of TRACK), and
//   optionally "step" (beats per pattern token, default 0.5), "level", "echo".
// TRACK: a VOICE without freq/notes/start/length, plus "pattern": tokens separated by spaces,
//   each one step: a note ("C4", "F#3", "Bb2"), a chord ("C4+E4+G4"), "x" (the track's "freq"),
//   "." (rest) or "-" (hold the previous note); "@0.5" after a note sets its velocity; "|" is a
//   bar line and takes no time. A shorter pattern repeats to fill the loop. Optional "step" and
//   "legato" (the part of its steps a note holds before its release, default 1).
// ECHO: {"delay" (seconds; beats in music), "feedback", "mix"}.
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/SoundRecipe.h"

namespace engine {

class SoundRecipeReader {
public:
    // `file` is how errors name the document (normally its resolved path).
    static std::vector<SoundRecipe> ReadBank(const nlohmann::json& bank, std::string_view file);
    // A note name ("C4", "F#3", "Bb2") as hertz (A4 = 440), or 0 when it is not one.
    static float NoteFrequency(std::string_view note);
};

}  // namespace engine
