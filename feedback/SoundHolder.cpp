#include "feedback/SoundHolder.h"

#include <optional>
#include <string>
#include <string_view>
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

namespace {

// How each clip sits in the mix. The recipes bring every clip to about the same peak level; the
// volumes balance them: the bounce thud, heard every hop, stays in the back, the results in front,
// and the fire roar lies under the smashes it accompanies.
struct SourceSettings {
    std::string_view name;
    float volume;
    bool loop;
};
constexpr SourceSettings kSettings[] = {
    {"Ball1", 0.8f, false},       {"Ball2", 0.7f, false},    {"Ball_UpDown", 0.45f, false},
    {"LvlComplete", 0.9f, false}, {"LvlFail", 0.85f, false}, {"ShootingOn", 0.75f, false},
    {"ShootingMode", 0.5f, true},  // lasts as long as fire mode, which stops it
};

SourceSettings SettingsOf(std::string_view name) {
    for (const SourceSettings& s : kSettings)
        if (s.name == name) return s;
    return {name, 1.f, false};
}

}  // namespace

engine::SceneObject* BuildSoundHolder(engine::SceneObject* parent) {
    engine::SceneObject* holder = engine::SceneObject::Create("Sounds", parent);
    holder->AddComponent<SoundsSystemManager>();

    std::optional<std::string> text = engine::Resources::LoadText("sounds");
    std::string error;
    std::optional<std::vector<engine::SoundRecipe>> recipes;
    if (text) recipes = engine::ParseSoundRecipes(*text, &error);
    if (!recipes) {
        engine::Log::Error("Sounds: no sound effects: " +
                           (text ? error : engine::Resources::Path("sounds.json") + " cannot be read"));
        return holder;
    }
    for (const engine::SoundRecipe& recipe : *recipes) {
        const SourceSettings settings = SettingsOf(recipe.name);
        auto* source = engine::SceneObject::Create(recipe.name, holder)->AddComponent<engine::AudioSource>();
        source->SetClip(artcache::Clip(recipe));  // synthesised when first heard
        source->SetVolume(settings.volume);
        source->SetLoop(settings.loop);
        source->SetPitch(1.f);
    }
    return holder;
}

}  // namespace spindle
