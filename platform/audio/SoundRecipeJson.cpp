// Reading sound recipes from JSON; the only unit of the audio module that includes nlohmann-json.

#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "platform/audio/SoundRecipe.h"

namespace engine {

namespace {

// Ordered, so a set of recipes comes back in the order the file lists them.
using json = nlohmann::ordered_json;

// A fault in the recipe, with the path of the field ("layers[1].envelope.attack").
struct RecipeError {
    // Path and reason as joined by Fail; Guarded puts "sound recipe " in front before handing it
    // to the caller.
    std::string message;
};

// Being noreturn, it lets the readers below check a field and then use it without an else branch.
// The throw unwinds the whole read, so no half-filled recipe gets out.
[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw RecipeError{path + ": " + what};
}

// Runs before any field of an object is looked up: find() on a value that is not an object just
// reports nothing found, so a recipe given as a number, say, would otherwise read as all defaults.
void CheckFields(const json& j, const std::string& path, std::initializer_list<const char*> allowed) {
    if (!j.is_object()) Fail(path, "must be an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* a : allowed) known = known || it.key() == a;
        if (!known) Fail(path, "unknown field \"" + it.key() + "\"");
    }
}

// A number within [lo, hi] when present; `fallback` when absent.
double Number(const json& j, const char* key, const std::string& path, double fallback, double lo,
              double hi) {
    auto it = j.find(key);
    // The fallback is returned without the range check, which lets callers pass a marker outside
    // it: -1 for a missing length, or 0 for a missing cut-off whose lowest written value is 1.
    if (it == j.end()) return fallback;
    const std::string p = path + "." + key;
    if (!it->is_number()) Fail(p, "must be a number");
    double v = it->get<double>();
    // NaN compares false with both limits, so it needs the separate finite test. A "lowpass" of 0
    // fails here with "must be within 1.0 and 24000.0, not 0".
    if (!std::isfinite(v) || v < lo || v > hi) {
        Fail(p, "must be within " + json(lo).dump() + " and " + json(hi).dump() + ", not " + it->dump());
    }
    return v;
}

std::string Text(const json& j, const char* key, const std::string& path, const std::string& fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_string()) Fail(path + "." + key, "must be a string");
    return it->get<std::string>();
}

// Bounds a single field, not a sum: a layer with start 60 and length 60 is accepted and ends at
// 120.
constexpr double kMaxTime = 60;
constexpr double kMaxFreq = 24000;

SoundEnvelope ReadEnvelope(const json& j, const std::string& path) {
    CheckFields(j, path, {"attack", "decay", "sustain", "release"});
    SoundEnvelope e;
    e.attack = Number(j, "attack", path, e.attack, 0, kMaxTime);
    e.decay = Number(j, "decay", path, e.decay, 0, kMaxTime);
    e.sustain = Number(j, "sustain", path, e.sustain, 0, 1);
    e.release = Number(j, "release", path, e.release, 0, kMaxTime);
    return e;
}

// A note's frequency; a burst of noise may have none (it has no pitch to take).
double NoteOrFreq(const json& j, const std::string& path, bool noise) {
    if (j.contains("note") && j.contains("freq")) Fail(path, "takes \"note\" or \"freq\", not both");
    // The value only fills the field; an "endFreq" on the same burst is still read and checked by
    // the caller.
    if (noise && !j.contains("note") && !j.contains("freq")) return 440;
    if (j.contains("note")) {
        std::string name = Text(j, "note", path, "");
        std::optional<double> f = NoteFrequency(name);
        // Named notes obey the same upper limit as "freq", and one above it gets the same message
        // as a misspelt name.
        if (!f || *f > kMaxFreq)
            Fail(path + ".note", "\"" + name + "\" is not a note name such as \"A4\" or \"C#5\"");
        return *f;
    }
    if (!j.contains("freq")) Fail(path, "needs \"note\" or \"freq\"");
    return Number(j, "freq", path, 0, 1, kMaxFreq);
}

SoundLayer ReadLayer(const json& j, const std::string& path) {
    CheckFields(j, path,
                {"type", "wave", "freq", "endFreq", "sweep", "lowpass", "highpass", "slope", "tremolo",
                 "gain", "start", "length", "envelope", "notes", "noteLength"});
    // Starts from the struct's defaults, so a field left out keeps its value there or takes the
    // fallback passed to Number or Text.
    SoundLayer l;
    std::string type = Text(j, "type", path, "tone");
    if (type == "tone")
        l.type = SoundLayer::Type::Tone;
    else if (type == "noise")
        l.type = SoundLayer::Type::Noise;
    else
        Fail(path + ".type", "must be \"tone\" or \"noise\", not \"" + type + "\"");

    std::string wave = Text(j, "wave", path, "sine");
    if (wave == "sine")
        l.wave = SoundLayer::Wave::Sine;
    else if (wave == "square")
        l.wave = SoundLayer::Wave::Square;
    else if (wave == "triangle")
        l.wave = SoundLayer::Wave::Triangle;
    else if (wave == "saw")
        l.wave = SoundLayer::Wave::Saw;
    else
        Fail(path + ".wave", "must be \"sine\", \"square\", \"triangle\" or \"saw\", not \"" + wave + "\"");

    std::string sweep = Text(j, "sweep", path, "linear");
    if (sweep == "linear")
        l.sweep = SoundLayer::Sweep::Linear;
    else if (sweep == "exp")
        l.sweep = SoundLayer::Sweep::Exponential;
    else
        Fail(path + ".sweep", "must be \"linear\" or \"exp\", not \"" + sweep + "\"");

    l.freq = Number(j, "freq", path, l.freq, 1, kMaxFreq);
    // 0 stands for no sweep and can only come from leaving the field out, since a written value
    // must be at least 1. The two cut-offs below work the same way.
    l.endFreq = Number(j, "endFreq", path, 0, 1, kMaxFreq);
    l.lowpass = Number(j, "lowpass", path, 0, 1, kMaxFreq);
    l.highpass = Number(j, "highpass", path, 0, 1, kMaxFreq);
    const double slope = Number(j, "slope", path, 12, 12, 24);
    // The range check lets 18 through, so the two legal values are tested here. A missing slope is
    // 12 and never reaches j["slope"], which must not be used on a const object without that key.
    if (slope != 12 && slope != 24) Fail(path + ".slope", "must be 12 or 24, not " + j["slope"].dump());
    l.slope = static_cast<int>(slope);
    if (j.contains("tremolo")) {
        const json& t = j["tremolo"];
        const std::string tp = path + ".tremolo";
        CheckFields(t, tp, {"rate", "depth"});
        // These fallbacks apply only once a "tremolo" object is present, so an empty one gives
        // rate 5 and depth 0.5, while leaving it out keeps both at 0.
        l.tremoloRate = Number(t, "rate", tp, 5, 0, 1000);
        l.tremoloDepth = Number(t, "depth", tp, 0.5, 0, 1);
    }
    l.gain = Number(j, "gain", path, 1, 0, 16);
    l.start = Number(j, "start", path, 0, 0, kMaxTime);
    // A written 0 is kept as a length of zero; only a missing field gives the negative value that
    // means "to the clip's end".
    l.length = Number(j, "length", path, -1, 0, kMaxTime);
    if (j.contains("envelope")) l.envelope = ReadEnvelope(j["envelope"], path + ".envelope");

    const double noteLength = Number(j, "noteLength", path, 0.1, 0, kMaxTime);
    if (j.contains("notes")) {
        const json& notes = j["notes"];
        if (!notes.is_array()) Fail(path + ".notes", "must be an array");
        double next = 0;
        for (size_t i = 0; i < notes.size(); ++i) {
            const std::string np = path + ".notes[" + std::to_string(i) + "]";
            const json& n = notes[i];
            CheckFields(n, np, {"note", "freq", "endFreq", "start", "length"});
            SoundNote note;
            note.freq = NoteOrFreq(n, np, l.type == SoundLayer::Type::Noise);
            note.endFreq = Number(n, "endFreq", np, 0, 1, kMaxFreq);
            note.start = Number(n, "start", np, next, 0, kMaxTime);
            note.length = Number(n, "length", np, noteLength, 0, kMaxTime);
            // Follows this note's own start, not the latest end so far. With a noteLength of 0.1,
            // a first note without a start ends at 0.1; a second with start 0.5 and length 0.2
            // makes the third begin at 0.7. An earlier explicit start moves the following notes
            // back with it.
            next = note.start + note.length;
            l.notes.push_back(note);
        }
    }
    return l;
}

SoundRecipe ReadRecipe(const json& j, const std::string& path, const std::string& defaultName) {
    CheckFields(j, path,
                {"name", "duration", "sampleRate", "gain", "peak", "seed", "loopCrossfade", "volume", "loop",
                 "stopFade", "layers"});
    SoundRecipe r;
    r.name = Text(j, "name", path, defaultName);
    r.duration = Number(j, "duration", path, -1, 0, kMaxTime);
    // The range is checked on the double before the cast, so the conversion to int cannot
    // overflow; a fraction is dropped.
    r.sampleRate = static_cast<int>(Number(j, "sampleRate", path, 44100, 8000, 192000));
    // A peak above 0 takes the place of gain when mixing, so accepting both would leave one
    // silently ignored.
    if (j.contains("gain") && j.contains("peak")) Fail(path, "takes \"gain\" or \"peak\", not both");
    r.gain = Number(j, "gain", path, 1, 0, 16);
    r.peak = Number(j, "peak", path, 0, 0, 1);
    r.loopCrossfade = Number(j, "loopCrossfade", path, 0, 0, kMaxTime);
    r.volume = static_cast<float>(Number(j, "volume", path, 1, 0, 1));
    r.stopFade = static_cast<float>(Number(j, "stopFade", path, 0, 0, 10));
    if (auto it = j.find("loop"); it != j.end()) {
        if (!it->is_boolean()) Fail(path + ".loop", "must be true or false");
        r.loop = it->get<bool>();
    }
    // The upper limit is the largest uint32_t, which a double holds exactly, so each accepted
    // value fits; 7.9 becomes 7.
    r.seed = static_cast<uint32_t>(Number(j, "seed", path, 1, 0, 4294967295.0));
    // The contains() test must come first, because operator[] on a const object needs the key to
    // exist.
    if (!j.contains("layers") || !j["layers"].is_array())
        Fail(path + ".layers", "must be an array of layers");
    const json& layers = j["layers"];
    for (size_t i = 0; i < layers.size(); ++i) {
        const std::string lp = path + ".layers[" + std::to_string(i) + "]";
        SoundLayer l = ReadLayer(layers[i], lp);
        // Without this the two defaults would wait on each other: the layer runs to the clip's
        // end, and the clip ends where its last layer does. A layer with notes is let through,
        // since its notes carry their own lengths.
        if (l.length < 0 && l.notes.empty() && r.duration < 0)
            Fail(lp, "needs a \"length\" (or the recipe a \"duration\")");
        r.layers.push_back(std::move(l));
    }
    // Asked only after the layers are in, because the length may be derived from them. An explicit
    // duration of 0 passes its range check and is refused here.
    if (r.RenderedDuration() <= 0) Fail(path, "renders no sound (duration 0)");
    return r;
}

// Turns both kinds of failure into nullopt: the library's own exceptions, such as malformed JSON,
// and RecipeError, which shares no base with them and needs its own handler. Other exceptions,
// such as running out of memory, pass through. The result type is taken from what `read` returns,
// and *error is left alone on success.
template <class F>
auto Guarded(std::string_view text, std::string* error, F&& read) -> std::optional<decltype(read(json()))> {
    try {
        return read(json::parse(text));
    } catch (const json::exception& e) {
        if (error) *error = std::string("sound recipe: ") + e.what();
    } catch (const RecipeError& e) {
        if (error) *error = "sound recipe " + e.message;
    }
    return std::nullopt;
}

}  // namespace

std::optional<SoundRecipe> ParseSoundRecipe(std::string_view text, std::string* error) {
    return Guarded(text, error, [](const json& j) { return ReadRecipe(j, "recipe", "Sound"); });
}

std::optional<std::vector<SoundRecipe>> ParseSoundRecipes(std::string_view text, std::string* error) {
    // A fault in one recipe throws out of this lambda and takes `out` with it, so the caller gets
    // the full set or nothing.
    return Guarded(text, error, [](const json& j) {
        std::vector<SoundRecipe> out;
        if (j.is_object()) {
            // The key serves as path and as default name; a "name" inside the recipe wins over it.
            // A bad pitch under "Jump" is reported as "sound recipe Jump.layers[0].freq: must be a
            // number".
            for (auto it = j.begin(); it != j.end(); ++it) out.push_back(ReadRecipe(*it, it.key(), it.key()));
        } else if (j.is_array()) {
            for (size_t i = 0; i < j.size(); ++i)
                out.push_back(ReadRecipe(j[i], "[" + std::to_string(i) + "]", "Sound"));
        } else {
            Fail("recipes", "must be an object of name to recipe, or an array of recipes");
        }
        return out;
    });
}

}  // namespace engine
