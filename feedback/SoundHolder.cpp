/*
 * Assembles the sound objects from the recipe text: the holder with its manager first, then one
 * child per parsed recipe. The manager fills its name table from the children it finds in its
 * Start, so they must be in place by then.
 */
#include "feedback/SoundHolder.h"

#include <optional>
#include <string>
#include <vector>

#include "art/ArtCache.h"
#include "feedback/SoundsSystemManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"

namespace spindle {

engine::SceneObject* BuildSoundHolder(engine::SceneObject* parent) {
    engine::SceneObject* holder = engine::SceneObject::Create("Sounds", parent);
    holder->AddComponent<SoundsSystemManager>();

    std::optional<std::string> text = engine::Resources::LoadText("sounds");
    std::string error;
    std::optional<std::vector<engine::SoundRecipe>> recipes;
    // Recipes stay empty both when the text is missing and when parsing fails; whether text was
    // loaded decides which reason is logged.
    if (text) recipes = engine::ParseSoundRecipes(*text, &error);
    if (!recipes) {
        engine::Log::Error("Sounds: no sound effects: " +
                           (text ? error : engine::Resources::Path("sounds.json") + " cannot be read"));
        return holder;
    }
    for (const engine::SoundRecipe& recipe : *recipes) {
        // The recipe's name becomes the key for play requests, so with duplicates the later recipe
        // is the one heard.
        auto* source = engine::SceneObject::Create(recipe.name, holder)->AddComponent<engine::AudioSource>();
        source->SetClip(artcache::Clip(recipe));  // synthesised when first heard
        source->SetVolume(recipe.volume);
        source->SetLoop(recipe.loop);
        source->SetStopFade(recipe.stopFade);
        // Base that IsPitchPlay multiplies: a factor of 1.2 plays at 1.2.
        source->SetPitch(1.f);
    }
    return holder;
}

}  // namespace spindle
