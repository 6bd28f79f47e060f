#include "platform/audio/AudioSystem.h"

#include <atomic>
#include <chrono>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/null/NullAudioBackend.h"
#include "platform/core/DesktopBackends.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

namespace {
// Frame times are sums of steps and delays and pitches come as floats (0.2f is not 0.2): a moment
// within a microsecond of a frame counts as reached by it.
constexpr double kEpsilon = 1e-6;
std::atomic<VoiceId> g_nextVoice{1};

VoiceParams Sanitised(VoiceParams p) {
    p.volume = std::isfinite(p.volume) ? std::fmin(1.f, std::fmax(0.f, p.volume)) : 1.f;
    p.pitch = std::isfinite(p.pitch) ? std::fmax(0.f, p.pitch) : 1.f;
    p.fadeOut = std::isfinite(p.fadeOut) ? std::fmin(10.f, std::fmax(0.f, p.fadeOut)) : 0.f;
    return p;
}
}  // namespace

AudioSystem::AudioSystem() : AudioSystem(Engine::Current()) {}

AudioSystem::AudioSystem(Engine& engine) : engine_(engine), backend_(std::make_unique<NullAudioBackend>()) {}

AudioSystem::~AudioSystem() {
    // A device still opening is waited for, so that it closes with the rest.
    TakeDevice(true);
    for (auto& [id, v] : voices_)
        if (v.sounding) backend_->Stop(id);
    voices_.clear();
    backend_.reset();
}

AudioSystem& AudioSystem::Install(Engine& engine, bool wantDevice) {
    AudioSystem* system = engine.GetSystem<AudioSystem>();
    if (!system) system = &engine.AddSystem<AudioSystem>(engine);
    system->TakeDevice(true);
    system->SetBackend(std::make_unique<NullAudioBackend>());
    if (!wantDevice) return *system;
    const DesktopBackends::Services* desktop = DesktopBackends::Load();
    if (!desktop || !desktop->audioDevice) {
        Log::Warning("audio: " + DesktopBackends::LoadError() + "; sound is off");
        return *system;
    }
    // Opening a sound device takes a good part of a first window's wait (tens of milliseconds on
    // a desktop): it opens on a thread of its own while the game starts on the silent backend,
    // which keeps every voice's state, and takes over at the frame after it opened.
    if (desktop->prepareAudioDevice) system->deviceSetUp_ = desktop->prepareAudioDevice();
    system->opening_ = std::async(std::launch::async, [open = desktop->audioDevice] {
        OpenedDevice d;
        d.backend = open(&d.why);
        return d;
    });
    return *system;
}

AudioBackend& AudioSystem::backend() {
    TakeDevice(true);
    return *backend_;
}

void AudioSystem::TakeDevice(bool wait) {
    if (!opening_.valid()) return;
    if (!wait && opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    OpenedDevice d = opening_.get();
    deviceSetUp_.reset();
    if (d.backend)
        SetBackend(std::move(d.backend));
    else
        Log::Warning("audio: " + d.why + "; sound is off");
}

AudioSystem& AudioSystem::Get() {
    Engine& e = Engine::Current();
    if (AudioSystem* s = e.GetSystem<AudioSystem>()) return *s;
    return e.AddSystem<AudioSystem>(e);
}

AudioSystem* AudioSystem::Find() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetSystem<AudioSystem>() : nullptr;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    const double now = Now();
    for (auto& [id, v] : voices_)
        if (v.sounding) backend_->Stop(id);
    backend_ = std::move(backend);
    for (auto& [id, v] : voices_)
        if (v.sounding) backend_->Start(id, v.clip, v.params, WrappedPosition(v, now));
}

double AudioSystem::Now() const {
    return engine_.clock().Now();
}

double AudioSystem::RawPosition(const Voice& v, double now) {
    if (now < v.anchorTime) return v.anchorPos;
    return v.anchorPos + (now - v.anchorTime) * v.params.pitch;
}

double AudioSystem::WrappedPosition(const Voice& v, double now) {
    double p = RawPosition(v, now);
    double len = v.clip->length();
    if (v.params.loop) return std::fmod(p, len);
    return p < len ? p : len;
}

bool AudioSystem::Ended(const Voice& v, double now) {
    if (v.params.loop || now < v.start - kEpsilon) return false;
    return RawPosition(v, now) >= v.clip->length() - kEpsilon;
}

const AudioSystem::Voice* AudioSystem::FindVoice(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

VoiceId AudioSystem::Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params, double delay) {
    if (!clip || clip->sampleCount() == 0) return 0;
    const double now = Now();
    VoiceId id = g_nextVoice.fetch_add(1);
    Voice& v = voices_[id];
    v.clip = std::move(clip);
    v.params = Sanitised(params);
    v.start = now + (delay > 0 && std::isfinite(delay) ? delay : 0);
    v.anchorTime = v.start;
    v.anchorPos = 0;
    if (v.start <= now) {
        // An immediate play is heard at once rather than at the end of the frame.
        v.sounding = true;
        backend_->Start(id, v.clip, v.params, 0);
    }
    return id;
}

void AudioSystem::Stop(VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    if (it->second.sounding) backend_->Stop(id);
    voices_.erase(it);
}

void AudioSystem::Change(VoiceId id, const VoiceParams& params) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    const double now = Now();
    if (Ended(v, now)) return;
    VoiceParams p = Sanitised(params);
    if (now > v.anchorTime) {
        // Re-anchor at the current point, within the current pass of a loop, so that a new pitch
        // applies from now on and a loop switched off finishes the pass it is in.
        v.anchorPos = v.params.loop ? std::fmod(RawPosition(v, now), v.clip->length()) : RawPosition(v, now);
        v.anchorTime = now;
    }
    v.params = p;
    if (v.sounding) backend_->Change(id, v.params);
}

bool AudioSystem::IsPlaying(VoiceId id) const {
    const Voice* v = FindVoice(id);
    return v && !Ended(*v, Now());
}

bool AudioSystem::IsWaiting(VoiceId id) const {
    const Voice* v = FindVoice(id);
    return v && Now() < v->start - kEpsilon;
}

double AudioSystem::Position(VoiceId id) const {
    const Voice* v = FindVoice(id);
    const double now = Now();
    if (!v || now < v->start - kEpsilon || Ended(*v, now)) return 0;
    return WrappedPosition(*v, now);
}

void AudioSystem::LateStep(double) {
    TakeDevice(false);
    const double now = Now();
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        const bool due = now >= v.start - kEpsilon;
        if (Ended(v, now)) {
            if (v.sounding) backend_->Release(it->first);
            it = voices_.erase(it);
            continue;
        }
        if (due && !v.sounding) {
            v.sounding = true;
            backend_->Start(it->first, v.clip, v.params, WrappedPosition(v, now));
        }
        ++it;
    }
    backend_->Update();
}

}  // namespace engine
