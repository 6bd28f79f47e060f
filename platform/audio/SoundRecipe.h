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
//     "peak": 0.89,                 instead of "gain": the mix is scaled so its largest sample is this
//     "seed": 7,                    seed of the noise generators (default 1)
//     "loopCrossfade": 0.25,        a loop: the layers run this much past the end, and that overrun
//                                   is faded into the start, so the end runs on into the start
//     "volume": 0.6, "loop": true,  how the clip is played (not part of its samples): the source's
//     "stopFade": 0.12,             volume (0..1, default 1), whether it repeats until stopped, and
//                                   how long a stop fades it out (default 0: cut at once)
//     "layers": [                   summed; each sounds from "start" for "length" seconds
//       { "type": "tone",           "tone" (default) or "noise"
//         "wave": "square",         tone: "sine" (default), "square", "triangle" or "saw"
//         "freq": 880, "endFreq": 440,   pitch sweep from freq to endFreq (default: no sweep)
//         "sweep": "exp",           "linear" (default) or "exp" (equal musical steps)
//         "gain": 0.5,              layer level (default 1)
//         "start": 0.0, "length": 0.2,   (default: 0, and on to the clip's end)
//         "envelope": { "attack": 0.005, "decay": 0.05, "sustain": 0.6, "release": 0.08 } },
//       { "type": "noise",
//         "lowpass": 1200,          filters on the layer's shaped sound, of either type: a
//         "highpass": 300,          Butterworth low-pass and high-pass at these cut-offs, falling
//         "slope": 24,              12 (default) or 24 dB per octave; left out: unfiltered
//         "tremolo": { "rate": 9, "depth": 0.4 },   the level dips by "depth" "rate" times a second
//         "length": 0.1,
//         "envelope": { "attack": 0, "decay": 0.1, "sustain": 0, "release": 0 } },
//       { "wave": "triangle",       a sequence of notes on one voice (a jingle or an arpeggio; on a
//         "noteLength": 0.12,       noise layer, bursts): each note lasts this long unless it says
//         "notes": [ { "note": "C5" }, { "note": "E5" }, { "note": "G5" },      otherwise (0.1)
//                    { "freq": 1046.5, "length": 0.4 } ] }
//     ]
//   }
//
// A note takes "note" (name and octave: "A4" = 440 Hz, "C#5", "Eb4") or "freq" (a burst of noise
// needs neither), and optionally "endFreq", "start" (seconds from the layer's start; default: when
// the previous note ends) and "length". Each note is shaped by the layer's envelope and sweeps like
// the layer. The envelope rises from 0 to 1 over "attack", falls to "sustain" over "decay", and
// fades to 0 over the last "release" seconds of its span (defaults 0.002, 0, 1, 0.01: a plain tone
// without clicks). Unknown fields are errors, so a misspelt field does not go unnoticed.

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
    double lowpass = 0;   // cut-off in Hz; 0: none
    double highpass = 0;  // cut-off in Hz; 0: none
    int slope = 12;       // of both filters, dB per octave: 12 or 24
    double tremoloRate = 0;
    double tremoloDepth = 0;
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
    double peak = 0;  // > 0: normalise the mix to this peak instead of applying `gain`
    uint32_t seed = 1;
    double loopCrossfade = 0;
    std::vector<SoundLayer> layers;

    // How the clip is played; the samples do not depend on them.
    float volume = 1;
    bool loop = false;
    float stopFade = 0;

    // The clip's length in seconds once defaults are worked out.
    double RenderedDuration() const;
    // Samples in -1..1 at sampleRate.
    std::vector<float> RenderSamples() const;
    std::shared_ptr<AudioClip> Render() const;
    // Every field the samples are made from, as text: equal texts render equal samples.
    std::string SamplesKey() const;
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
