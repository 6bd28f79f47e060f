#include "feedback/SoundsSystemManager.h"

namespace spindle {

namespace {
// A copy outlives its start by this much, whatever the length of its clip.
constexpr float kCopyGrace = 2.f;
}  // namespace

void SoundsSystemManager::OnCreate() {
    _instance.SetNewest(this);
}

void SoundsSystemManager::Start() {
    // A later child wins over an earlier namesake, and a reloaded scene over the previous one.
    for (const auto& child : sceneObject()->children())
        if (auto* source = child->GetComponent<engine::AudioSource>()) soundClips[child->name()] = source;
}

void SoundsSystemManager::SoundMute(bool isMute) {
    isSoundOff = isMute;
}

engine::AudioSource* SoundsSystemManager::Lookup(const std::string& name) {
    auto it = soundClips.find(name);
    return it == soundClips.end() ? nullptr : it->second.get();
}

engine::AudioSource* SoundsSystemManager::Copy(engine::AudioSource& source, float lifetime) {
    SoundsSystemManager* holder = _instance.get();
    if (!holder || !source.sceneObject()) return nullptr;
    engine::SceneObject* copy = engine::Instantiate(*source.sceneObject(), holder->sceneObject());
    engine::Destroy(copy, lifetime);
    return copy->GetComponent<engine::AudioSource>();
}

void SoundsSystemManager::StartSource(engine::AudioSource& source, float del) {
    if (del > 0)
        source.PlayDelayed(del);
    else
        source.Play();
}

bool SoundsSystemManager::IsPlay(const std::string& name, float del) {
    if (isSoundOff) return false;
    engine::AudioSource* source = Lookup(name);
    if (!source) return false;
    if (source->isPlaying()) {
        // Restarting the busy source would cut the earlier sound: layer a copy over it.
        source = Copy(*source, del + kCopyGrace);
        if (!source) return false;
    }
    StartSource(*source, del);
    return true;
}

bool SoundsSystemManager::IsPitchPlay(const std::string& name, float pitch, float del) {
    if (isSoundOff) return false;
    engine::AudioSource* registered = Lookup(name);
    if (!registered) return false;
    engine::AudioSource* copy = Copy(*registered, del + kCopyGrace);
    if (!copy) return false;
    copy->SetPitch(registered->pitch() * pitch);
    StartSource(*copy, del);
    return true;
}

bool SoundsSystemManager::IsSoundStop(const std::string& name) {
    if (isSoundOff) return false;
    engine::AudioSource* source = Lookup(name);
    if (!source) return false;
    if (source->isPlaying()) source->Stop();
    return true;
}

}  // namespace spindle
