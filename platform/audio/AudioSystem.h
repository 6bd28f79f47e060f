#pragma once
// The engine's sound service: it keeps every playing voice on the game clock and hands the voices
// to a backend that makes them heard (OpenAL Soft) or not (null).
//
// Playing state is the same with either backend, so the game decides identically with and without
// sound: a voice plays from the moment it starts for exactly its clip's length divided by its
// pitch (a 0.3 s clip at pitch 2 plays for 0.15 s), a looping voice until it is stopped. All of it
// runs on the engine's game time: a delayed play waits `delay` seconds of scaled game time (the
// time that timed sequences and delayed calls wait on, so the game's own timings keep step with its
// sounds), and a time scale of 0 holds delays and playing state still. What OpenAL plays is not
// stretched by the time scale: at scale 1 (the game never changes it) heard sound and state agree
// to within a frame; otherwise the heard tail of a finished voice plays out, and a stop still cuts.
//
// A voice counts as playing while its delayed start is pending: a second request that arrives
// during the wait sees the source busy (and layers a copy instead of cancelling the first), and a
// stop during the wait cancels the start, which is how the fire-mode loop, started 0.2 s late, is
// silenced when fire mode ends within those 0.2 s.
//
// Made on first use with the null backend; the application calls Install at start to choose.

#include <future>
#include <map>
#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/core/EngineSystem.h"

namespace engine {

class AudioClip;
class Engine;

class AudioSystem final : public EngineSystem {
public:
    // On the current engine, with the null backend.
    AudioSystem();
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Chooses the output at start: the null backend unless `wantDevice` (the windowed game), then
    // OpenAL Soft on the default device (from the desktop module), falling back to null with one
    // warning in the log when no device opens or the module cannot be opened. The device opens on
    // a thread of its own: until it has, voices play on the null backend, and the frame after it
    // opened they go on from where they are on the device. Returns the engine's audio system (made
    // if needed).
    static AudioSystem& Install(Engine& engine, bool wantDevice);
    // The current engine's system, made on first use.
    static AudioSystem& Get();
    // The current engine's system, or nullptr when nothing has made one.
    static AudioSystem* Find();

    // Replaces the output; voices already sounding continue on the new one where they are.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    // The output in use; a device still opening is waited for.
    AudioBackend& backend();

    // Starts a voice of `clip` after `delay` seconds of game time (at once when 0 or less).
    // Returns 0, and plays nothing, for a missing or empty clip.
    VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params, double delay = 0);
    // Ends the voice at once, or cancels its pending start; unknown or finished voices are ignored.
    void Stop(VoiceId id);
    // New volume, pitch or loop for a voice; a pitch change applies from now on.
    void Change(VoiceId id, const VoiceParams& params);
    // From the play request until the voice has ended, its delay included.
    bool IsPlaying(VoiceId id) const;
    // Still waiting for its delayed start.
    bool IsWaiting(VoiceId id) const;
    // Seconds into the clip (at pitch 1, within one pass for loops); 0 while waiting or ended.
    double Position(VoiceId id) const;
    // Voices waiting or playing.
    size_t voiceCount() const { return voices_.size(); }

    // Starts the outputs of delayed voices that came due and retires voices that ended.
    void LateStep(double dt) override;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceParams params;
        double start = 0;       // game time at which the sound begins
        double anchorTime = 0;  // game time at which `anchorPos` was reached (>= start)
        double anchorPos = 0;   // seconds of clip played by anchorTime
        bool sounding = false;  // handed to the backend
    };
    double Now() const;
    static double RawPosition(const Voice& v, double now);
    static double WrappedPosition(const Voice& v, double now);
    static bool Ended(const Voice& v, double now);
    const Voice* FindVoice(VoiceId id) const;

    // Takes the device opened since Install, at once when `wait`, else only when it is ready.
    void TakeDevice(bool wait);

    struct OpenedDevice {
        std::unique_ptr<AudioBackend> backend;
        std::string why;  // when it could not open
    };
    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    // Made on the main thread before the open and let go there after it; declared before the
    // open's future, so a system destroyed mid-open waits for the open, then lets it go.
    std::shared_ptr<void> deviceSetUp_;
    std::future<OpenedDevice> opening_;
    std::map<VoiceId, Voice> voices_;  // ordered, so outputs start in request order
    VoiceId nextId_ = 1;
};

}  // namespace engine
