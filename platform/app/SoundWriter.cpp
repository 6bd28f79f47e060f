/*
 * Turns the sound recipes into WAV files in one pass. The whole recipe text is parsed before the
 * directory is made, so a bad recipe leaves the disk untouched. After that each clip is rendered,
 * scaled, written and reported in turn, and the first failure ends the run through Fail, leaving
 * the files already written in place.
 */
#include "platform/app/SoundWriter.h"

#include <cctype>
#include <filesystem>
#include <iostream>
#include <optional>

#include "platform/audio/SoundFigures.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Resources.h"
#include "platform/core/TextEscape.h"

namespace engine {

namespace {

int Fail(const std::string& message) {
    std::cerr << "spindle-crash: --write-sounds: " << TextEscape::Escape(message) << "\n";
    return 2;
}

// A clip's name as a file name: what is not a letter, digit, '-' or '_' becomes '_', so a name in
// the data can never reach outside the directory.
std::string FileName(const std::string& name) {
    // "hit/2 b" gives "hit_2_b.wav", and an empty name gives "sound.wav". The cast matters because
    // isalnum is undefined for a negative char.
    std::string out;
    for (char c : name) out += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_';
    return (out.empty() ? "sound" : out) + ".wav";
}

}  // namespace

int WriteSounds(const std::string& directory) {
    const std::optional<std::string> text = Resources::LoadText("sounds");
    if (!text) return Fail(Resources::Path("sounds.json") + " cannot be read");
    std::string error;
    const std::optional<std::vector<SoundRecipe>> recipes = ParseSoundRecipes(*text, &error);
    if (!recipes) return Fail(error);
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    // create_directories also returns false when the directory already exists, so this test
    // decides instead of its result.
    if (!std::filesystem::is_directory(directory, ec)) return Fail("cannot make the directory " + directory);
    for (const SoundRecipe& recipe : *recipes) {
        WavFile wav;
        wav.sampleRate = recipe.sampleRate;
        wav.samples = recipe.RenderSamples();
        // Scaled in place before writing, so the file and the printed figures both include the
        // volume.
        for (float& s : wav.samples) s *= recipe.volume;
        const std::string path = (std::filesystem::path(directory) / FileName(recipe.name)).string();
        if (!wav.Write(path, &error)) return Fail(error);
        std::cout << TextEscape::Escape(recipe.name) << ": "
                  << SoundFigures::Of(wav.samples, wav.sampleRate).ToString()
                  << (recipe.loop ? ", loops" : "") << "\n";
    }
    return 0;
}

}  // namespace engine
