#pragma once
// Every sound effect of the game goes through here: a class-wide table maps a clip name ("Ball1",
// "LvlComplete", ...) to the audio source of the sound holder's child of that name, and three
// class-wide calls play a clip, play it at a pitch factor, or stop it, with no reference to the
// holder needed. One class-wide flag, isSoundOff, silences every request; the owners of the sound
// setting copy "sfx_mute" into it.
//
// The table and the flag live for the whole process; the sources belong to the scene and are held
// as handles, so an entry whose scene has gone reads as none (and plays nothing) until a newer
// holder registers that name again.

#include <string>
#include <unordered_map>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace spindle {

class SoundsSystemManager : public engine::ComponentT<SoundsSystemManager> {
public:
    // Clip name to the registered source.
    static inline std::unordered_map<std::string, engine::Ref<engine::AudioSource>> soundClips;
    // True silences every play and stop request.
    static inline bool isSoundOff = false;

    // The public way to set isSoundOff.
    static void SoundMute(bool isMute);
    // Plays the clip of `name` `del` seconds from now (0: at once). When its source is still busy
    // with an earlier request, a copy of the source's object plays instead, so requests layer; the
    // copy goes del + 2 s later. False when sound is off or the name plays nothing.
    static bool IsPlay(const std::string& name, float del);
    // Plays a fresh copy of the clip at the registered source's pitch times `pitch`, after `del`
    // seconds; the registered source is never changed, so factors do not add up between calls.
    static bool IsPitchPlay(const std::string& name, float pitch, float del);
    // Stops the registered source if it plays (copies made by IsPlay play on). False when sound is
    // off (nothing is stopped) or the name is unknown; true otherwise.
    static bool IsSoundStop(const std::string& name);

    // The most recently created holder, or none.
    static SoundsSystemManager* Instance() { return _instance.get(); }

    void OnCreate() override;
    void Start() override;

private:
    // The registered source of `name` while it still exists.
    static engine::AudioSource* Lookup(const std::string& name);
    // A copy of the source's object under the holder, destroyed `lifetime` seconds from now; its
    // source, or nullptr when there is no holder to put it under.
    static engine::AudioSource* Copy(engine::AudioSource& source, float lifetime);
    static void StartSource(engine::AudioSource& source, float del);

    static inline engine::InstanceSlot<SoundsSystemManager> _instance;
};

}  // namespace spindle
