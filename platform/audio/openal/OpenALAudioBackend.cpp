#include "platform/audio/openal/OpenALAudioBackend.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

// Diverts the process's stderr into a temporary file while alive. ALSA prints a dozen lines when
// a machine has no sound card and OpenAL Soft adds its own; the game reports the outcome in one
// log line instead.
class StderrDiversion {
public:
    StderrDiversion() {
        file_ = std::tmpfile();
        if (!file_) return;
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        if (saved_ < 0 || dup2(fileno(file_), STDERR_FILENO) < 0) {
            if (saved_ >= 0) close(saved_);
            saved_ = -1;
        }
    }
    ~StderrDiversion() { Restore(); }
    StderrDiversion(const StderrDiversion&) = delete;
    StderrDiversion& operator=(const StderrDiversion&) = delete;

    // Puts stderr back and returns what was written meanwhile.
    std::string Restore() {
        std::string text;
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            saved_ = -1;
            std::rewind(file_);
            char buf[4096];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, file_)) > 0) text.append(buf, n);
        }
        if (file_) {
            std::fclose(file_);
            file_ = nullptr;
        }
        return text;
    }

private:
    FILE* file_ = nullptr;
    int saved_ = -1;
};

bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

// Passes on what others wrote to stderr during the open and keeps the sound libraries' device
// probing out; returns OpenAL Soft's last error text, which says why a device did not open.
std::string SiftDeviceChatter(const std::string& text) {
    std::string lastError;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (StartsWith(line, "AL lib: (EE) "))
            lastError = line.substr(13);
        else if (StartsWith(line, "ALSA lib ") || StartsWith(line, "AL lib: "))
            continue;
        else
            std::fprintf(stderr, "%s\n", line.c_str());
    }
    return lastError;
}

}  // namespace

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::Open(std::string* why) {
    ALCdevice* device = nullptr;
    std::string reason;
    if (std::getenv("ALSOFT_LOGLEVEL")) {
        device = alcOpenDevice(nullptr);
    } else {
        StderrDiversion quiet;
        device = alcOpenDevice(nullptr);
        reason = SiftDeviceChatter(quiet.Restore());
    }
    if (!device) {
        if (why) *why = "no sound device could be opened" + (reason.empty() ? "" : " (" + reason + ")");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        if (why) *why = "no audio context could be made on the sound device";
        return nullptr;
    }
    return std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(device, context));
}

OpenALAudioBackend::OpenALAudioBackend(ALCdevice* device, ALCcontext* context)
    : device_(device), context_(context) {
    if (const ALCchar* n = alcGetString(device_, ALC_DEVICE_SPECIFIER)) deviceName_ = n;
    Log::Info("audio: OpenAL device \"" + deviceName_ + "\"");
}

OpenALAudioBackend::~OpenALAudioBackend() {
    MakeCurrent();
    for (auto& [id, v] : voices_) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
    voices_.clear();
    if (!freeSources_.empty())
        alDeleteSources(static_cast<ALsizei>(freeSources_.size()), freeSources_.data());
    for (auto& [key, b] : buffers_) alDeleteBuffers(1, &b.name);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

void OpenALAudioBackend::MakeCurrent() const {
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

void OpenALAudioBackend::CheckError(const char* what) {
    ALenum err = alGetError();
    if (err == AL_NO_ERROR || warnedError_) return;
    warnedError_ = true;
    const ALchar* text = alGetString(err);
    Log::Warning(std::string("audio: OpenAL error in ") + what + ": " + (text ? text : "unknown"));
}

ALuint OpenALAudioBackend::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers_.find(clip->instanceId());
    if (it != buffers_.end()) return it->second.name;
    std::vector<int16_t> pcm(clip->sampleCount());
    const std::vector<float>& s = clip->samples();
    for (size_t i = 0; i < pcm.size(); ++i) {
        float v = std::isfinite(s[i]) ? std::fmax(-1.f, std::fmin(1.f, s[i])) : 0.f;
        pcm[i] = static_cast<int16_t>(std::lrint(v * 32767.f));
    }
    alGetError();
    ALuint name = 0;
    alGenBuffers(1, &name);
    if (alGetError() != AL_NO_ERROR) return 0;
    alBufferData(name, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                 clip->sampleRate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &name);
        return 0;
    }
    buffers_[clip->instanceId()] = {clip, name};
    return name;
}

ALuint OpenALAudioBackend::TakeSource() {
    if (!freeSources_.empty()) {
        ALuint s = freeSources_.back();
        freeSources_.pop_back();
        return s;
    }
    alGetError();
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) {
        // The device's source limit: further voices stay silent (their state is kept all the same).
        if (!warnedNoSource_) Log::Warning("audio: out of OpenAL sources; some sounds are not heard");
        warnedNoSource_ = true;
        return 0;
    }
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0, 0, 0);
    return s;
}

void OpenALAudioBackend::Recycle(ALuint source) {
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    freeSources_.push_back(source);
}

void OpenALAudioBackend::Start(VoiceId id, const std::shared_ptr<const AudioClip>& clip,
                               const VoiceParams& params, double offset) {
    MakeCurrent();
    Stop(id);
    double len = clip->length();
    if (params.loop)
        offset = std::fmod(std::fmax(0.0, offset), len);
    else if (offset >= len)
        return;
    ALuint buffer = BufferFor(clip);
    if (!buffer) {
        CheckError("buffer upload");
        return;
    }
    ALuint source = TakeSource();
    if (!source) return;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(source, AL_GAIN, params.volume);
    alSourcef(source, AL_PITCH, params.pitch);
    alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    if (offset > 0) alSourcef(source, AL_SEC_OFFSET, static_cast<ALfloat>(offset));
    alSourcePlay(source);
    CheckError("play");
    voices_[id] = {source, clip, false};
}

void OpenALAudioBackend::Change(VoiceId id, const VoiceParams& params) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    MakeCurrent();
    ALuint s = it->second.source;
    alSourcef(s, AL_GAIN, params.volume);
    alSourcef(s, AL_PITCH, params.pitch);
    alSourcei(s, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    CheckError("change");
}

void OpenALAudioBackend::Stop(VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    MakeCurrent();
    Recycle(it->second.source);
    voices_.erase(it);
}

void OpenALAudioBackend::Release(VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    // A looping voice has no tail to wait for.
    MakeCurrent();
    ALint looping = AL_FALSE;
    alGetSourcei(it->second.source, AL_LOOPING, &looping);
    if (looping)
        Stop(id);
    else
        it->second.released = true;
}

void OpenALAudioBackend::Update() {
    MakeCurrent();
    for (auto it = voices_.begin(); it != voices_.end();) {
        ALint state = AL_STOPPED;
        alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
        if (it->second.released && state != AL_PLAYING) {
            Recycle(it->second.source);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.name);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
