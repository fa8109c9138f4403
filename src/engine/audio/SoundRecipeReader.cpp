#include "engine/audio/SoundRecipeReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>

#include "engine/core/Assets.h"

namespace engine {
namespace {
using nlohmann::json;
using Recipe = SoundRecipe;

// Bounds that keep a mistyped number from asking for minutes of audio or gigabytes of memory.
constexpr double kMaxSoundSeconds = 10.0;
constexpr double kMaxMusicSeconds = 120.0;
constexpr size_t kMaxVoices = 32;
constexpr size_t kMaxNotesPerVoice = 4096;
constexpr float kMinFreq = 20.0f;
constexpr float kMaxFreq = 20000.0f;

// Where a value sits in the document, for error text: file, entry and field path.
struct Where {
    std::string_view file;
    std::string entry;
    std::string path;

    Where At(std::string_view key) const {
        return {file, entry, path.empty() ? std::string(key) : path + "." + std::string(key)};
    }
    Where At(size_t index) const { return {file, entry, path + "[" + std::to_string(index) + "]"}; }

    [[noreturn]] void Fail(std::string_view problem) const {
        std::string text(file);
        text += ": " + entry;
        if (!path.empty()) text += ": " + path;
        text += ": ";
        text += problem;
        throw AssetError(text);
    }
};

// A value as the author wrote it, cut short so that a whole misplaced list does not fill the log.
std::string Show(const json& value) {
    constexpr size_t kLongest = 60;
    std::string text = value.dump();
    if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
    return text;
}

std::string ShowNumber(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

void CheckObject(const json& value, const Where& where) {
    if (!value.is_object()) where.Fail("expected an object, found " + Show(value));
}

void CheckKeys(const json& object, const Where& where, std::initializer_list<std::string_view> known) {
    for (const auto& [key, value] : object.items()) {
        if (std::find(known.begin(), known.end(), key) == known.end()) where.At(key).Fail("unknown field");
    }
}

// An optional object field: nullptr when absent, else checked for being an object of known fields.
const json* Part(const json& parent, std::string_view key, const Where& where,
                 std::initializer_list<std::string_view> known) {
    const auto it = parent.find(key);
    if (it == parent.end()) return nullptr;
    CheckObject(*it, where.At(key));
    CheckKeys(*it, where.At(key), known);
    return &*it;
}

double ReadNumber(const json& value, const Where& where, double min, double max) {
    if (!value.is_number()) where.Fail("expected a number, found " + Show(value));
    const double number = value.get<double>();
    if (!std::isfinite(number)) where.Fail("expected a finite number");
    if (number < min) where.Fail(ShowNumber(number) + " is below " + ShowNumber(min));
    if (number > max) where.Fail(ShowNumber(number) + " is above " + ShowNumber(max));
    return number;
}

double Number(const json& object, std::string_view key, const Where& where, double min, double max,
              double fallback) {
    const auto it = object.find(key);
    return it == object.end() ? fallback : ReadNumber(*it, where.At(key), min, max);
}

double RequiredNumber(const json& object, std::string_view key, const Where& where, double min, double max) {
    const auto it = object.find(key);
    if (it == object.end()) where.At(key).Fail("missing");
    return ReadNumber(*it, where.At(key), min, max);
}

bool Flag(const json& object, std::string_view key, const Where& where, bool fallback) {
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_boolean()) where.At(key).Fail("expected true or false, found " + Show(*it));
    return it->get<bool>();
}

// A frequency written as hertz or as a note name.
float ReadFrequency(const json& value, const Where& where, float min) {
    if (value.is_string()) {
        const std::string name = value.get<std::string>();
        const float freq = SoundRecipeReader::NoteFrequency(name);
        if (freq <= 0.0f) where.Fail("\"" + name + "\" is not a note name (such as A4, C#5, Bb3)");
        if (freq > kMaxFreq) where.Fail("\"" + name + "\" is above " + ShowNumber(kMaxFreq) + " Hz");
        return freq;
    }
    return static_cast<float>(ReadNumber(value, where, min, kMaxFreq));
}

Recipe::Wave ReadWave(const json& voice, const Where& where) {
    const auto it = voice.find("wave");
    if (it == voice.end()) where.At("wave").Fail("missing");
    const std::pair<std::string_view, Recipe::Wave> waves[] = {{"sine", Recipe::Wave::Sine},
                                                               {"square", Recipe::Wave::Square},
                                                               {"triangle", Recipe::Wave::Triangle},
                                                               {"saw", Recipe::Wave::Saw},
                                                               {"noise", Recipe::Wave::Noise}};
    if (it->is_string()) {
        for (const auto& [name, wave] : waves)
            if (it->get<std::string>() == name) return wave;
    }
    where.At("wave").Fail(Show(*it) + " is not one of sine, square, triangle, saw, noise");
}

Recipe::Envelope ReadEnvelope(const json& voice, const Where& where) {
    Recipe::Envelope envelope;
    const json* it = Part(voice, "envelope", where, {"attack", "decay", "sustain", "release"});
    if (!it) return envelope;
    const Where at = where.At("envelope");
    envelope.attack = static_cast<float>(Number(*it, "attack", at, 0.0, 10.0, envelope.attack));
    envelope.decay = static_cast<float>(Number(*it, "decay", at, 0.0, 10.0, envelope.decay));
    envelope.sustain = static_cast<float>(Number(*it, "sustain", at, 0.0, 1.0, envelope.sustain));
    envelope.release = static_cast<float>(Number(*it, "release", at, 0.0, 10.0, envelope.release));
    return envelope;
}

// `baseFreq` turns an absolute "to" into a ratio; 0 when the voice plays several pitches.
Recipe::Sweep ReadSweep(const json& voice, const Where& where, float baseFreq) {
    Recipe::Sweep sweep;
    const json* it = Part(voice, "sweep", where, {"to", "semitones", "time", "curve"});
    if (!it) return sweep;
    const Where at = where.At("sweep");
    const bool hasTo = it->contains("to"), hasSemitones = it->contains("semitones");
    if (hasTo == hasSemitones) at.Fail("give exactly one of \"to\" or \"semitones\"");
    if (hasTo) {
        if (baseFreq <= 0.0f)
            at.At("to").Fail("needs the voice's single \"freq\"; use \"semitones\" with notes");
        sweep.ratio = ReadFrequency((*it)["to"], at.At("to"), 1.0f) / baseFreq;
    } else {
        sweep.ratio =
            static_cast<float>(std::exp2(ReadNumber((*it)["semitones"], at.At("semitones"), -48, 48) / 12.0));
    }
    sweep.time = static_cast<float>(Number(*it, "time", at, 0.0, 10.0, 0.0));
    if (const auto curve = it->find("curve"); curve != it->end()) {
        if (*curve == "exp")
            sweep.curve = Recipe::Curve::Exponential;
        else if (*curve == "linear")
            sweep.curve = Recipe::Curve::Linear;
        else
            at.At("curve").Fail(Show(*curve) + " is not one of exp, linear");
    }
    return sweep;
}

Recipe::Vibrato ReadVibrato(const json& voice, const Where& where) {
    Recipe::Vibrato vibrato;
    const json* it = Part(voice, "vibrato", where, {"rate", "depth", "delay"});
    if (!it) return vibrato;
    const Where at = where.At("vibrato");
    vibrato.rate = static_cast<float>(RequiredNumber(*it, "rate", at, 0.0, 30.0));
    vibrato.depth = static_cast<float>(RequiredNumber(*it, "depth", at, 0.0, 12.0));
    vibrato.delay = static_cast<float>(Number(*it, "delay", at, 0.0, 10.0, 0.0));
    return vibrato;
}

Recipe::Filter ReadFilter(const json& voice, const Where& where) {
    Recipe::Filter filter;
    if (const auto it = voice.find("lowpass"); it != voice.end()) {
        const Where at = where.At("lowpass");
        if (it->is_object()) {
            CheckKeys(*it, at, {"from", "to"});
            filter.lowpass = static_cast<float>(RequiredNumber(*it, "from", at, kMinFreq, kMaxFreq));
            filter.lowpassTo = static_cast<float>(RequiredNumber(*it, "to", at, kMinFreq, kMaxFreq));
        } else {
            filter.lowpass = filter.lowpassTo = static_cast<float>(ReadNumber(*it, at, kMinFreq, kMaxFreq));
        }
    }
    filter.highpass = static_cast<float>(Number(voice, "highpass", where, kMinFreq, kMaxFreq, 0.0));
    return filter;
}

Recipe::Echo ReadEcho(const json& entry, const Where& where, double maxDelay, double secondsPerUnit) {
    Recipe::Echo echo;
    const json* it = Part(entry, "echo", where, {"delay", "feedback", "mix"});
    if (!it) return echo;
    const Where at = where.At("echo");
    echo.delay = static_cast<float>(RequiredNumber(*it, "delay", at, 0.001, maxDelay) * secondsPerUnit);
    echo.feedback = static_cast<float>(Number(*it, "feedback", at, 0.0, 0.9, 0.0));
    echo.mix = static_cast<float>(RequiredNumber(*it, "mix", at, 0.0, 1.0));
    return echo;
}

// What sounds and music tracks share: the oscillator and its shaping.
Recipe::Voice ReadInstrument(const json& voice, const Where& where, float baseFreq) {
    Recipe::Voice out;
    out.wave = ReadWave(voice, where);
    out.duty = static_cast<float>(Number(voice, "duty", where, 0.05, 0.95, out.duty));
    out.gain = static_cast<float>(Number(voice, "gain", where, 0.0, 4.0, out.gain));
    out.envelope = ReadEnvelope(voice, where);
    out.sweep = ReadSweep(voice, where, baseFreq);
    out.vibrato = ReadVibrato(voice, where);
    out.filter = ReadFilter(voice, where);
    return out;
}

Recipe::Voice ReadSoundVoice(const json& voice, const Where& where) {
    CheckObject(voice, where);
    CheckKeys(voice, where,
              {"wave", "freq", "start", "length", "notes", "step", "duty", "gain", "envelope", "sweep",
               "vibrato", "lowpass", "highpass"});
    const bool noise = voice.contains("wave") && voice["wave"] == "noise";
    const bool hasFreq = voice.contains("freq"), hasNotes = voice.contains("notes");
    if (hasFreq && hasNotes) where.Fail("give \"freq\" or \"notes\", not both");
    if (!hasFreq && !hasNotes && !noise) where.At("freq").Fail("missing");

    const float freq =
        hasFreq ? ReadFrequency(voice["freq"], where.At("freq"), noise ? 0.0f : kMinFreq) : 0.0f;
    Recipe::Voice out = ReadInstrument(voice, where, hasNotes ? 0.0f : freq);
    const double start = Number(voice, "start", where, 0.0, kMaxSoundSeconds, 0.0);
    const auto& env = out.envelope;

    if (!hasNotes) {
        const double length = Number(voice, "length", where, 0.0, kMaxSoundSeconds, env.attack + env.decay);
        out.notes.push_back({start, static_cast<float>(length), freq, 1.0f});
        return out;
    }
    const Where notesAt = where.At("notes");
    const json& notes = voice["notes"];
    if (!notes.is_array() || notes.empty()) notesAt.Fail("expected a list of notes");
    if (notes.size() > kMaxNotesPerVoice)
        notesAt.Fail("more than " + std::to_string(kMaxNotesPerVoice) + " notes");
    const double step = RequiredNumber(voice, "step", where, 0.001, kMaxSoundSeconds);
    const double length = Number(voice, "length", where, 0.0, kMaxSoundSeconds, step);
    for (size_t i = 0; i < notes.size(); ++i) {
        if (notes[i] == ".") continue;
        const float noteFreq = ReadFrequency(notes[i], notesAt.At(i), noise ? 0.0f : kMinFreq);
        out.notes.push_back(
            {start + step * static_cast<double>(i), static_cast<float>(length), noteFreq, 1.0f});
    }
    return out;
}

// The end of the last note's release, plus the echo's audible repeats.
double NaturalDuration(const Recipe& recipe) {
    double end = 0.0;
    for (const auto& voice : recipe.voices)
        for (const auto& note : voice.notes) end = std::max(end, note.start + voice.NoteSeconds(note));
    if (recipe.echo.delay > 0.0f && recipe.echo.mix > 0.0f) {
        // Repeats fall below about -40 dB after n delays.
        const double fb = std::max(0.05f, recipe.echo.feedback);
        end += recipe.echo.delay * std::ceil(std::log(0.01) / std::log(fb));
    }
    return end;
}

Recipe ReadSound(const json& entry, const Where& where) {
    CheckObject(entry, where);
    CheckKeys(entry, where, {"voices", "duration", "level", "maxCopies", "minInterval", "loop", "echo"});
    Recipe recipe;
    recipe.loop = Flag(entry, "loop", where, false);
    recipe.level = static_cast<float>(Number(entry, "level", where, -40.0, 12.0, 0.0));
    recipe.maxCopies =
        static_cast<int>(Number(entry, "maxCopies", where, 1, 16, recipe.loop ? 1 : recipe.maxCopies));
    recipe.minInterval =
        static_cast<float>(Number(entry, "minInterval", where, 0.0, 1.0, recipe.minInterval));
    recipe.echo = ReadEcho(entry, where, 2.0, 1.0);

    const auto voices = entry.find("voices");
    if (voices == entry.end()) where.At("voices").Fail("missing");
    if (!voices->is_array() || voices->empty()) where.At("voices").Fail("expected a list of voices");
    if (voices->size() > kMaxVoices)
        where.At("voices").Fail("more than " + std::to_string(kMaxVoices) + " voices");
    for (size_t i = 0; i < voices->size(); ++i)
        recipe.voices.push_back(ReadSoundVoice((*voices)[i], where.At("voices").At(i)));

    if (recipe.loop && !entry.contains("duration"))
        where.At("duration").Fail("a looping sound needs its loop length");
    recipe.duration = entry.contains("duration")
                          ? RequiredNumber(entry, "duration", where, 0.001, kMaxSoundSeconds)
                          : NaturalDuration(recipe);
    if (recipe.duration <= 0.0) where.At("duration").Fail("the voices end at 0 s");
    if (recipe.duration > kMaxSoundSeconds)
        where.At("duration")
            .Fail("the voices last " + ShowNumber(recipe.duration) + " s, above " +
                  ShowNumber(kMaxSoundSeconds));
    return recipe;
}

// Expands one track's pattern into notes over the whole loop.
void ReadPattern(const json& track, const Where& where, double secondsPerBeat, double loopBeats,
                 double stepBeats, std::optional<float> trackFreq, Recipe::Voice& voice) {
    const auto it = track.find("pattern");
    if (it == track.end()) where.At("pattern").Fail("missing");
    if (!it->is_string()) where.At("pattern").Fail("expected a string of notes");
    const double legato = Number(track, "legato", where, 0.05, 1.0, 1.0);

    struct Step {
        std::vector<float> freqs;  // empty: rest
        float velocity = 1.0f;
        int steps = 1;  // this token plus the holds after it
    };
    std::vector<Step> steps;
    std::istringstream tokens(it->get<std::string>());
    std::string token;
    size_t index = 0;
    while (tokens >> token) {
        if (token == "|") continue;
        const Where at = where.At("pattern").At(index++);
        if (token == "-") {
            if (steps.empty()) at.Fail("\"-\" holds the previous note, but there is none");
            ++steps.back().steps;
            continue;
        }
        Step step;
        std::string_view body = token;
        if (const size_t atSign = body.find('@'); atSign != std::string_view::npos) {
            // from_chars: the same digits whatever the process's locale.
            const std::string_view velocity = body.substr(atSign + 1);
            double v = -1.0;
            const auto [end, error] = std::from_chars(velocity.data(), velocity.data() + velocity.size(), v);
            if (velocity.empty() || error != std::errc() || end != velocity.data() + velocity.size() ||
                !(v >= 0.0 && v <= 2.0))
                at.Fail("\"" + token + "\": the velocity after @ must be a number from 0 to 2");
            step.velocity = static_cast<float>(v);
            body = body.substr(0, atSign);
        }
        if (body != ".") {
            size_t from = 0;
            while (from <= body.size()) {
                const size_t plus = std::min(body.find('+', from), body.size());
                const std::string_view note = body.substr(from, plus - from);
                float freq = 0.0f;
                if (note == "x") {
                    if (!trackFreq) at.Fail("\"x\" plays the track's \"freq\", which is missing");
                    freq = *trackFreq;
                } else {
                    freq = SoundRecipeReader::NoteFrequency(note);
                    if (freq <= 0.0f) at.Fail("\"" + token + "\" is not a note, chord, x, . or -");
                }
                step.freqs.push_back(freq);
                from = plus + 1;
            }
        }
        steps.push_back(step);
    }
    int total = 0;
    for (const auto& step : steps) total += step.steps;
    if (total == 0) where.At("pattern").Fail("is empty");

    const double patternBeats = total * stepBeats;
    const double repeats = loopBeats / patternBeats;
    if (std::abs(repeats - std::round(repeats)) > 1e-6 || repeats < 0.999)
        where.At("pattern").Fail(std::to_string(total) + " steps of " + ShowNumber(stepBeats) + " beats (" +
                                 ShowNumber(patternBeats) + " beats) do not divide the loop of " +
                                 ShowNumber(loopBeats) + " beats");
    for (int r = 0; r < static_cast<int>(std::round(repeats)); ++r) {
        int position = 0;
        for (const auto& step : steps) {
            const double start = (r * patternBeats + position * stepBeats) * secondsPerBeat;
            const float length = static_cast<float>(step.steps * stepBeats * secondsPerBeat * legato);
            if (voice.notes.size() + step.freqs.size() > kMaxNotesPerVoice)
                where.At("pattern").Fail("more than " + std::to_string(kMaxNotesPerVoice) +
                                         " notes in the loop");
            for (const float freq : step.freqs) voice.notes.push_back({start, length, freq, step.velocity});
            position += step.steps;
        }
    }
}

Recipe ReadMusic(const json& entry, const Where& where) {
    CheckObject(entry, where);
    CheckKeys(entry, where, {"tempo", "beats", "step", "level", "echo", "tracks"});
    Recipe recipe;
    recipe.music = recipe.loop = true;
    recipe.maxCopies = 1;
    const double tempo = RequiredNumber(entry, "tempo", where, 20.0, 300.0);
    const double beats = RequiredNumber(entry, "beats", where, 1.0, 1024.0);
    const double secondsPerBeat = 60.0 / tempo;
    recipe.duration = beats * secondsPerBeat;
    if (recipe.duration > kMaxMusicSeconds)
        where.At("beats").Fail(ShowNumber(beats) + " beats at " + ShowNumber(tempo) + " per minute last " +
                               ShowNumber(recipe.duration) + " s, above " + ShowNumber(kMaxMusicSeconds));
    const double step = Number(entry, "step", where, 1.0 / 64.0, 64.0, 0.5);
    recipe.level = static_cast<float>(Number(entry, "level", where, -40.0, 12.0, 0.0));
    recipe.echo = ReadEcho(entry, where, 16.0, secondsPerBeat);

    const auto tracks = entry.find("tracks");
    if (tracks == entry.end()) where.At("tracks").Fail("missing");
    if (!tracks->is_array() || tracks->empty()) where.At("tracks").Fail("expected a list of tracks");
    if (tracks->size() > kMaxVoices)
        where.At("tracks").Fail("more than " + std::to_string(kMaxVoices) + " tracks");
    for (size_t i = 0; i < tracks->size(); ++i) {
        const json& track = (*tracks)[i];
        const Where at = where.At("tracks").At(i);
        CheckObject(track, at);
        CheckKeys(track, at,
                  {"wave", "freq", "pattern", "step", "legato", "duty", "gain", "envelope", "sweep",
                   "vibrato", "lowpass", "highpass"});
        const bool noise = track.contains("wave") && track["wave"] == "noise";
        std::optional<float> freq;
        if (track.contains("freq"))
            freq = ReadFrequency(track["freq"], at.At("freq"), noise ? 0.0f : kMinFreq);
        Recipe::Voice voice = ReadInstrument(track, at, freq.value_or(0.0f));
        ReadPattern(track, at, secondsPerBeat, beats, Number(track, "step", at, 1.0 / 64.0, 64.0, step), freq,
                    voice);
        recipe.voices.push_back(std::move(voice));
    }
    return recipe;
}

}  // namespace

float SoundRecipeReader::NoteFrequency(std::string_view note) {
    if (note.size() < 2 || note.size() > 4) return 0.0f;
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = note[0];
    if (letter < 'A' || letter > 'G') return 0.0f;
    int semitone = kSemitone[letter - 'A'];
    size_t i = 1;
    if (note[i] == '#') {
        ++semitone;
        ++i;
    } else if (note[i] == 'b') {
        --semitone;
        ++i;
    }
    const std::string_view octaveText = note.substr(i);
    if (octaveText.empty()) return 0.0f;
    int octave = 0;
    bool negative = false;
    size_t j = 0;
    if (octaveText[0] == '-') {
        negative = true;
        j = 1;
    }
    if (j + 1 != octaveText.size() || octaveText[j] < '0' || octaveText[j] > '9') return 0.0f;
    octave = (octaveText[j] - '0') * (negative ? -1 : 1);
    const int midi = (octave + 1) * 12 + semitone;
    return static_cast<float>(440.0 * std::exp2((midi - 69) / 12.0));
}

std::vector<SoundRecipe> SoundRecipeReader::ReadBank(const json& bank, std::string_view file) {
    const Where top{file, "bank", ""};
    CheckObject(bank, top);
    CheckKeys(bank, top, {"sounds", "music"});
    std::vector<SoundRecipe> recipes;
    const std::pair<std::string_view, bool> sections[] = {{"sounds", false}, {"music", true}};
    for (const auto& [section, music] : sections) {
        const auto it = bank.find(section);
        if (it == bank.end()) continue;
        CheckObject(*it, top.At(section));
        for (const auto& item : it->items()) {
            const std::string& name = item.key();
            const json& entry = item.value();
            if (name.empty()) top.At(section).Fail("an entry has an empty name");
            const Where where{file, std::string(music ? "music \"" : "sound \"") + name + "\"", ""};
            const auto same = std::find_if(recipes.begin(), recipes.end(),
                                           [&](const SoundRecipe& r) { return r.name == name; });
            if (same != recipes.end())
                where.Fail("the name is also used by a " + std::string(same->music ? "music" : "sound"));
            SoundRecipe recipe = music ? ReadMusic(entry, where) : ReadSound(entry, where);
            recipe.name = name;
            recipes.push_back(std::move(recipe));
        }
    }
    return recipes;
}

}  // namespace engine
