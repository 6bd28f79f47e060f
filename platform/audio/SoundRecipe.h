#pragma once
// Sound effects made from small recipes instead of recorded files: a recipe is data (JSON), read
// into a SoundRecipe and rendered into an AudioClip. Rendering is deterministic: the same recipe
// always gives the same samples (noise comes from a generator seeded by the recipe).
//
// Recipe format (every field but "layers" may be left out; times are seconds, frequencies Hz):
//
//   {
//     "name": "LvlComplete",        clip name (default "Sound")
//     "duration": 0.9,              clip length (default: where the last layer ends)
//     "sampleRate": 44100,          8000..192000 (default 44100)
//     "gain": 0.8,                  applied to the mix, which is then held within -1..1 (default 1)
//     "seed": 7,                    seed of the noise generators (default 1)
//     "layers": [                   summed; each sounds from "start" for "length" seconds
//       { "type": "tone",           "tone" (default) or "noise"
//         "wave": "square",         tone: "sine" (default), "square", "triangle" or "saw"
//         "freq": 880, "endFreq": 440,   pitch sweep from freq to endFreq (default: no sweep)
//         "sweep": "exp",           "linear" (default) or "exp" (equal musical steps)
//         "gain": 0.5,              layer level (default 1)
//         "start": 0.0, "length": 0.2,   (default: 0, and on to the clip's end)
//         "envelope": { "attack": 0.005, "decay": 0.05, "sustain": 0.6, "release": 0.08 } },
//       { "type": "noise",
//         "lowpass": 1200,          cut-off of a soft (12 dB/octave) low-pass; left out: white
//         "length": 0.1,
//         "envelope": { "attack": 0, "decay": 0.1, "sustain": 0, "release": 0 } },
//       { "wave": "triangle",       a sequence of notes on one voice (a jingle or an arpeggio):
//         "noteLength": 0.12,       each note lasts this long unless it says otherwise (0.1)
//         "notes": [ { "note": "C5" }, { "note": "E5" }, { "note": "G5" },
//                    { "freq": 1046.5, "length": 0.4 } ] }
//     ]
//   }
//
// A note takes "note" (name and octave: "A4" = 440 Hz, "C#5", "Eb4") or "freq", and optionally
// "endFreq", "start" (seconds from the layer's start; default: when the previous note ends) and
// "length". Each note is shaped by the layer's envelope and sweeps like the layer. The envelope
// rises from 0 to 1 over "attack", falls to "sustain" over "decay", and fades to 0 over the last
// "release" seconds of its span (defaults 0.002, 0, 1, 0.01: a plain tone without clicks).
// Unknown fields are errors, so a misspelt field does not go unnoticed.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;

struct SoundEnvelope {
    double attack = 0.002;
    double decay = 0;
    double sustain = 1;
    double release = 0.01;
};

struct SoundNote {
    double freq = 440;
    double endFreq = 0;  // 0: no sweep
    double start = 0;    // from the layer's start
    double length = 0.1;
};

struct SoundLayer {
    enum class Type { Tone, Noise };
    enum class Wave { Sine, Square, Triangle, Saw };
    enum class Sweep { Linear, Exponential };
    Type type = Type::Tone;
    Wave wave = Wave::Sine;
    double freq = 440;
    double endFreq = 0;  // 0: no sweep
    Sweep sweep = Sweep::Linear;
    double lowpass = 0;  // noise: cut-off in Hz; 0: white
    double gain = 1;
    double start = 0;
    double length = -1;  // < 0: to the clip's end
    SoundEnvelope envelope;
    std::vector<SoundNote> notes;  // when not empty, the layer plays these instead of freq/endFreq
};

struct SoundRecipe {
    std::string name = "Sound";
    double duration = -1;  // < 0: where the last layer ends
    int sampleRate = 44100;
    double gain = 1;
    uint32_t seed = 1;
    std::vector<SoundLayer> layers;

    // The clip's length in seconds once defaults are worked out.
    double RenderedDuration() const;
    // Samples in -1..1 at sampleRate.
    std::vector<float> RenderSamples() const;
    std::shared_ptr<AudioClip> Render() const;
};

// One recipe from JSON text; nullopt with a message naming the faulty field in *error.
std::optional<SoundRecipe> ParseSoundRecipe(std::string_view json, std::string* error = nullptr);
// Several recipes: a JSON object of name to recipe (the name fills in "name") or an array of
// recipes. Nothing is returned when any of them is faulty.
std::optional<std::vector<SoundRecipe>> ParseSoundRecipes(std::string_view json,
                                                          std::string* error = nullptr);
// Frequency of a note name ("A4" = 440 Hz, "C#5", "Db5", "E2"); nullopt for anything else.
std::optional<double> NoteFrequency(std::string_view name);

}  // namespace engine
