// Reading sound bank recipes: what a bad recipe is told (file, entry, field), note names, and how a
// music pattern becomes notes (holds, chords, velocities, repeats to fill the loop).
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/SoundRecipeReader.h"
#include "engine/core/Assets.h"

namespace engine {
namespace {

constexpr const char* kFile = "/content/audio/bank.json";

std::string ErrorOf(const std::string& text) {
    try {
        SoundRecipeReader::ReadBank(nlohmann::json::parse(text), kFile);
    } catch (const AssetError& e) {
        return e.what();
    }
    return "no error";
}

std::vector<SoundRecipe> Read(const std::string& text) {
    return SoundRecipeReader::ReadBank(nlohmann::json::parse(text), kFile);
}

// One sound "Coin" whose first voice is `voice`.
std::string Sound(const std::string& voice, const std::string& more = "") {
    return R"({"sounds": {"Coin": {)" + more + R"("voices": [)" + voice + "]}}}";
}

// One music "Menu" at 120 beats per minute, 4 beats, with one track.
std::string Music(const std::string& track, const std::string& more = "") {
    return R"({"music": {"Menu": {"tempo": 120, "beats": 4, )" + more + R"("tracks": [)" + track + "]}}}";
}

std::string Voices(int count) {
    std::string voices = R"({"wave": "sine", "freq": 440})";
    for (int i = 1; i < count; ++i) voices += R"(, {"wave": "sine", "freq": 440})";
    return voices;
}

TEST(SoundRecipeReader, BadRecipesNameTheFileTheEntryAndTheField) {
    const std::pair<std::string, std::string> cases[] = {
        {"[1]", "bank: expected an object"},
        {R"({"sfx": {}})", "bank: sfx: unknown field"},
        {R"({"sounds": {"Coin": {}}})", "sound \"Coin\": voices: missing"},
        {R"({"sounds": {"Coin": {"voices": {}}}})", "sound \"Coin\": voices: expected a list of voices"},
        {Sound(R"({"wave": "sqare", "freq": 440})"),
         "sound \"Coin\": voices[0].wave: \"sqare\" is not one of sine, square, triangle, saw, noise"},
        {Sound(R"({"freq": 440})"), "sound \"Coin\": voices[0].wave: missing"},
        {Sound(R"({"wave": "sine"})"), "sound \"Coin\": voices[0].freq: missing"},
        {Sound(R"({"wave": "sine", "frequency": 440})"), "voices[0].frequency: unknown field"},
        {Sound(R"({"wave": "sine", "freq": "loud"})"), "voices[0].freq: \"loud\" is not a note name"},
        {Sound(R"({"wave": "sine", "freq": 5})"), "voices[0].freq: 5 is below 20"},
        {Sound(R"({"wave": "sine", "freq": 440, "envelope": {"sustain": 1.5}})"),
         "voices[0].envelope.sustain: 1.5 is above 1"},
        {Sound(R"({"wave": "sine", "freq": 440, "envelope": {"attack": "fast"}})"),
         "voices[0].envelope.attack: expected a number, found \"fast\""},
        {Sound(R"({"wave": "sine", "freq": 440, "sweep": {"to": 220, "semitones": -12}})"),
         "voices[0].sweep: give exactly one of \"to\" or \"semitones\""},
        {Sound(R"({"wave": "sine", "notes": ["C5"], "step": 0.1, "sweep": {"to": 220}})"),
         "voices[0].sweep.to: needs the voice's single \"freq\""},
        {Sound(R"({"wave": "sine", "freq": 440, "sweep": {"to": 220, "curve": "log"}})"),
         "voices[0].sweep.curve: \"log\" is not one of exp, linear"},
        {Sound(R"({"wave": "sine", "notes": ["C5", "H5"], "step": 0.1})"),
         "voices[0].notes[1]: \"H5\" is not a note name"},
        {Sound(R"({"wave": "sine", "notes": ["C5"]})"), "voices[0].step: missing"},
        {Sound(R"({"wave": "sine", "freq": 440, "lowpass": {"from": 3000}})"),
         "voices[0].lowpass.to: missing"},
        {Sound(R"({"wave": "sine", "freq": 440})", R"("duration": 60, )"),
         "sound \"Coin\": duration: 60 is above 10"},
        {Sound(R"({"wave": "sine", "freq": 440, "length": 9.9, "envelope": {"sustain": 1, "release": 5}})"),
         "sound \"Coin\": duration: the voices last"},
        {Sound(R"({"wave": "sine", "freq": 440})", R"("loop": true, )"),
         "sound \"Coin\": duration: a looping sound needs its loop length"},
        {Sound(R"({"wave": "sine", "freq": 440})", R"("maxCopies": 0, )"),
         "sound \"Coin\": maxCopies: 0 is below 1"},
        {Sound(R"({"wave": "sine", "freq": 440})", R"("echo": {"delay": 0.1}, )"),
         "sound \"Coin\": echo.mix: missing"},
        {Sound(Voices(33)), "sound \"Coin\": voices: more than 32 voices"},
        {R"({"sounds": {"Win": {"voices": [{"wave": "sine", "freq": 440}]}},
            "music": {"Win": {"tempo": 120, "beats": 4, "tracks": [{"wave": "sine", "pattern": "C4"}]}}})",
         "music \"Win\": the name is also used by a sound"},
        {Music(R"({"wave": "sine"})"), "music \"Menu\": tracks[0].pattern: missing"},
        {Music(R"({"wave": "sine", "pattern": "C4 H4 . ."})"),
         "music \"Menu\": tracks[0].pattern[1]: \"H4\" is not a note, chord, x, . or -"},
        {Music(R"({"wave": "sine", "pattern": "- C4 . ."})"),
         "tracks[0].pattern[0]: \"-\" holds the previous note, but there is none"},
        {Music(R"({"wave": "sine", "pattern": "C4@loud . . ."})"),
         "tracks[0].pattern[0]: \"C4@loud\": the velocity after @ must be a number from 0 to 2"},
        {Music(R"({"wave": "noise", "pattern": "x . . ."})"),
         "tracks[0].pattern[0]: \"x\" plays the track's \"freq\", which is missing"},
        {Music(R"({"wave": "sine", "pattern": "C4 . ."})"),
         "tracks[0].pattern: 3 steps of 0.5 beats (1.5 beats) do not divide the loop of 4 beats"},
        {Music(R"({"wave": "sine", "pattern": "| |"})"), "tracks[0].pattern: is empty"},
        {R"({"music": {"Menu": {"tempo": 300, "beats": 512, "step": 0.0625, "tracks": [{"wave": "sine",
            "pattern": "C4+E4+G4+C5"}]}}})",
         "music \"Menu\": tracks[0].pattern: more than 4096 notes in the loop"},
        {Music(R"({"wave": "sine", "pattern": "C4", "notes": ["C4"]})"), "tracks[0].notes: unknown field"},
        {R"({"music": {"Menu": {"tempo": 60, "beats": 200, "tracks": [{"wave": "sine", "pattern": "C4"}]}}})",
         "music \"Menu\": beats: 200 beats at 60 per minute last 200 s, above 120"},
        {R"({"music": {"Menu": {"beats": 4, "tracks": []}}})", "music \"Menu\": tempo: missing"},
    };
    for (const auto& [text, expected] : cases) {
        const std::string error = ErrorOf(text);
        EXPECT_EQ(error.rfind(std::string(kFile) + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(expected), std::string::npos)
            << "expected: " << expected << "\n     got: " << error;
    }
}

TEST(SoundRecipeReader, NoteNames) {
    const std::pair<const char*, double> cases[] = {
        {"A4", 440.0},    {"A3", 220.0},   {"C4", 261.626},  {"C#4", 277.183}, {"Db4", 277.183},
        {"Bb2", 116.541}, {"B3", 246.942}, {"Cb4", 246.942}, {"C-1", 8.176},   {"G9", 12543.85},
        {"H4", 0.0},      {"C", 0.0},      {"c4", 0.0},      {"C10", 0.0},     {"A#", 0.0},
        {"", 0.0},        {"A4+", 0.0},
    };
    for (const auto& [name, hertz] : cases)
        EXPECT_NEAR(SoundRecipeReader::NoteFrequency(name), hertz, 0.01) << name;
}

TEST(SoundRecipeReader, PatternHoldsChordsAndVelocitiesRepeatToFillTheLoop) {
    // 120 per minute: a beat is 0.5 s, a step of 0.5 beats 0.25 s; 8 steps fill the 4 beats.
    const auto recipes = Music(R"({"wave": "sine", "pattern": "C4 - E4+G4@0.5 . | A4 - - -"})");
    const auto music = Read(recipes);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_TRUE(music[0].music);
    EXPECT_TRUE(music[0].loop);
    EXPECT_DOUBLE_EQ(music[0].duration, 2.0);
    ASSERT_EQ(music[0].voices.size(), 1u);
    struct Expected {
        double start;
        float length, freq, velocity;
    };
    const Expected expected[] = {{0.0, 0.5f, 261.626f, 1.0f},
                                 {0.5, 0.25f, 329.628f, 0.5f},
                                 {0.5, 0.25f, 391.995f, 0.5f},
                                 {1.0, 1.0f, 440.0f, 1.0f}};
    const auto& notes = music[0].voices[0].notes;
    ASSERT_EQ(notes.size(), std::size(expected));
    for (size_t i = 0; i < notes.size(); ++i) {
        EXPECT_DOUBLE_EQ(notes[i].start, expected[i].start) << i;
        EXPECT_FLOAT_EQ(notes[i].length, expected[i].length) << i;
        EXPECT_NEAR(notes[i].freq, expected[i].freq, 0.01) << i;
        EXPECT_FLOAT_EQ(notes[i].velocity, expected[i].velocity) << i;
    }

    // A two-step pattern of single beats plays twice in the 4 beats; "x" is the track's freq;
    // legato shortens each note, and the echo delay counts in beats.
    const auto drums =
        Read(Music(R"({"wave": "noise", "freq": 0, "step": 1, "legato": 0.5, "pattern": "x ."})",
                   R"("echo": {"delay": 1, "mix": 0.2}, )"));
    const auto& hits = drums[0].voices[0].notes;
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_DOUBLE_EQ(hits[0].start, 0.0);
    EXPECT_DOUBLE_EQ(hits[1].start, 1.0);
    EXPECT_FLOAT_EQ(hits[1].length, 0.25f);
    EXPECT_FLOAT_EQ(hits[1].freq, 0.0f);
    EXPECT_FLOAT_EQ(drums[0].echo.delay, 0.5f);
}

TEST(SoundRecipeReader, SoundVoicesAndTheirLength) {
    const auto recipes = Read(R"({"sounds": {
        "Pluck": {"voices": [{"wave": "sine", "freq": "A4", "start": 0.1, "sweep": {"to": 880},
                              "envelope": {"attack": 0.01, "decay": 0.2}}]},
        "Arp": {"level": -3, "voices": [{"wave": "square", "notes": ["C5", ".", 660], "step": 0.1,
                                         "envelope": {"sustain": 0.5, "release": 0.05}}]},
        "Hold": {"duration": 0.4, "voices": [{"wave": "saw", "freq": 100, "length": 1}]}}})");
    ASSERT_EQ(recipes.size(), 3u);
    const auto find = [&](const std::string& name) {
        return *std::find_if(recipes.begin(), recipes.end(),
                             [&](const SoundRecipe& r) { return r.name == name; });
    };

    // A pluck rings through attack and decay: 0.1 + 0.01 + 0.2.
    const SoundRecipe pluck = find("Pluck");
    EXPECT_NEAR(pluck.duration, 0.31, 1e-6);
    EXPECT_FLOAT_EQ(pluck.voices[0].sweep.ratio, 2.0f);
    EXPECT_FALSE(pluck.music);

    // "." rests; a sustained note holds for the step and then releases: 0.2 + 0.1 + 0.05.
    const SoundRecipe arp = find("Arp");
    ASSERT_EQ(arp.voices[0].notes.size(), 2u);
    EXPECT_DOUBLE_EQ(arp.voices[0].notes[1].start, 0.2);
    EXPECT_FLOAT_EQ(arp.voices[0].notes[1].freq, 660.0f);
    EXPECT_NEAR(arp.duration, 0.35, 1e-6);
    EXPECT_FLOAT_EQ(arp.level, -3.0f);

    // A given duration wins over the voices' own end.
    EXPECT_DOUBLE_EQ(find("Hold").duration, 0.4);
}

}  // namespace
}  // namespace engine
