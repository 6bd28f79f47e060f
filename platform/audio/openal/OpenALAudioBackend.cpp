#include "platform/audio/openal/OpenALAudioBackend.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <optional>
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

// The mixing period asked of OpenAL Soft. It starts a sound only at the start of a period, so
// its default of 1024 frames (23 ms at 44.1 kHz) heard smashes asked for 40 or 60 ms apart at 23,
// 47 or 70 ms; 128 frames (2.9 ms) keeps them within a few milliseconds of their frames. Four
// periods are mixed ahead (12 ms), enough for a desktop's sound server.
constexpr int kPeriodFrames = 128;
constexpr int kPeriods = 4;

// The level control's blocks, how far ahead it looks before it turns the mix down (a frame or
// three: what starts later is seen by a later frame) and before it turns it back up, and how long
// a turn back up from silence to full takes.
constexpr double kBlock = 0.005;
constexpr double kDownAhead = 0.06;
constexpr double kUpAhead = 0.25;
constexpr double kRelease = 0.25;

std::string ReadWhole(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    if (f) s << f.rdbuf();
    return s.str();
}

// The configuration files OpenAL Soft reads on this system, in its order (the last one wins).
std::vector<std::string> OpenALConfigFiles() {
    std::vector<std::string> files{"/etc/openal/alsoft.conf"};
    const char* dirs = std::getenv("XDG_CONFIG_DIRS");
    std::istringstream list(dirs && *dirs ? dirs : "/etc/xdg");
    for (std::string dir; std::getline(list, dir, ':');)
        if (!dir.empty()) files.push_back(dir + "/alsoft.conf");
    const char* home = std::getenv("HOME");
    if (home && *home) files.push_back(std::string(home) + "/.alsoftrc");
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        files.push_back(std::string(xdg) + "/alsoft.conf");
    else if (home && *home)
        files.push_back(std::string(home) + "/.config/alsoft.conf");
    char exe[4096];
    if (ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1); n > 0) {
        std::string path(exe, static_cast<size_t>(n));
        files.push_back(path.substr(0, path.rfind('/') + 1) + "alsoft.conf");
    }
    if (const char* conf = std::getenv("ALSOFT_CONF"); conf && *conf) files.push_back(conf);
    return files;
}

// Whether a configuration text sets the mixing period itself.
bool SetsPeriod(const std::string& text) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find_first_not_of(" \t");
        if (at != std::string::npos && line.compare(at, 11, "period_size") == 0) return true;
    }
    return false;
}

// OpenAL Soft 1.19 takes its mixing period from its configuration files only (a playback
// context ignores ALC_REFRESH), and reads them when the first device opens. While alive, this
// points it at a file of ours that sets the period and then carries on with the run's own file
// (ALSOFT_CONF: a recording's wave output, say), whose settings come after ours and so win. A
// player whose configuration sets a period keeps it: then nothing is changed.
class MixingPeriodConfig {
public:
    MixingPeriodConfig() {
        for (const std::string& file : OpenALConfigFiles())
            if (SetsPeriod(ReadWhole(file))) return;
        const char* own = std::getenv("ALSOFT_CONF");
        if (own) saved_ = own;
        const char* tmp = std::getenv("TMPDIR");
        std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/spindle-crash-alsoft-XXXXXX";
        const int fd = mkstemp(path.data());
        if (fd < 0) return;
        const std::string text = "[general]\nperiod_size = " + std::to_string(kPeriodFrames) +
                                 "\nperiods = " + std::to_string(kPeriods) + "\n\n" +
                                 (saved_ ? ReadWhole(*saved_) : std::string());
        const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        close(fd);
        if (!written) {
            unlink(path.c_str());
            return;
        }
        path_ = path;
        setenv("ALSOFT_CONF", path_.c_str(), 1);
    }
    ~MixingPeriodConfig() {
        if (path_.empty()) return;
        if (saved_)
            setenv("ALSOFT_CONF", saved_->c_str(), 1);
        else
            unsetenv("ALSOFT_CONF");
        unlink(path_.c_str());
    }
    MixingPeriodConfig(const MixingPeriodConfig&) = delete;
    MixingPeriodConfig& operator=(const MixingPeriodConfig&) = delete;

private:
    std::optional<std::string> saved_;
    std::string path_;
};

}  // namespace

std::shared_ptr<void> OpenALAudioBackend::PrepareOpen() {
    return std::make_shared<MixingPeriodConfig>();
}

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
    // The period once more as the context's refresh rate, for the OpenAL implementations that take
    // it from there; and the limiter asked for by name, whatever a configuration file says.
    std::vector<ALCint> attributes{ALC_REFRESH, 44100 / kPeriodFrames};
    if (alcIsExtensionPresent(device, "ALC_SOFT_output_limiter"))
        attributes.insert(attributes.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE});
    attributes.push_back(0);
    ALCcontext* context = alcCreateContext(device, attributes.data());
    if (!context) context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        if (why) *why = "no audio context could be made on the sound device";
        return nullptr;
    }
    return std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(device, context));
}

OpenALAudioBackend::OpenALAudioBackend(ALCdevice* device, ALCcontext* context)
    : device_(device), context_(context), traceZero_(std::chrono::steady_clock::now()) {
    if (const ALCchar* n = alcGetString(device_, ALC_DEVICE_SPECIFIER)) deviceName_ = n;
    ALCint refresh = 0;
    alcGetIntegerv(device_, ALC_REFRESH, 1, &refresh);
    mixingPeriod_ = refresh > 0 ? 1.0 / refresh : 0;
    char period[32];
    std::snprintf(period, sizeof period, "%.1f ms", mixingPeriod_ * 1000);
    Log::Info("audio: OpenAL device \"" + deviceName_ + "\", mixing every " + period);

    stereo_ = alIsExtensionPresent("AL_SOFT_direct_channels");
    if (alIsExtensionPresent("AL_SOFT_source_resampler")) {
        // The library lists its resamplers from the plainest to the best.
        const ALint count = alGetInteger(AL_NUM_RESAMPLERS_SOFT);
        if (count > 0) resampler_ = count - 1;
    }
    if (alIsExtensionPresent("AL_SOFT_deferred_updates")) {
        deferUpdates_ = reinterpret_cast<LPALDEFERUPDATESSOFT>(alGetProcAddress("alDeferUpdatesSOFT"));
        processUpdates_ = reinterpret_cast<LPALPROCESSUPDATESSOFT>(alGetProcAddress("alProcessUpdatesSOFT"));
    }
    if (const char* path = std::getenv("SPINDLE_CRASH_SOUND_LOG"); path && *path) {
        // The trace counts from the device's first sample: the device's own count of the sound it
        // has mixed so far says how long ago that was.
        if (alcIsExtensionPresent(device_, "ALC_SOFT_device_clock"))
            if (auto clock = reinterpret_cast<LPALCGETINTEGER64VSOFT>(
                    alcGetProcAddress(device_, "alcGetInteger64vSOFT"))) {
                ALCint64SOFT mixed = 0;
                clock(device_, ALC_DEVICE_CLOCK_SOFT, 1, &mixed);
                traceZero_ = Clock::now() - std::chrono::nanoseconds(mixed);
            }
        trace_ = std::fopen(path, "w");
        if (!trace_) Log::Warning(std::string("audio: SPINDLE_CRASH_SOUND_LOG: cannot write ") + path);
    }
    alGetError();
}

OpenALAudioBackend::~OpenALAudioBackend() {
    MakeCurrent();
    for (auto& [id, v] : voices_) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
    voices_.clear();
    for (Fading& f : fading_) {
        alSourceStop(f.source);
        alDeleteSources(1, &f.source);
        alDeleteBuffers(1, &f.buffer);
    }
    fading_.clear();
    if (!freeSources_.empty())
        alDeleteSources(static_cast<ALsizei>(freeSources_.size()), freeSources_.data());
    for (auto& [key, b] : buffers_) alDeleteBuffers(1, &b.name);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
    if (trace_) std::fclose(trace_);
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

void OpenALAudioBackend::Trace(const char* what, const AudioClip& clip, const VoiceParams* params) {
    if (!trace_) return;
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - traceZero_).count();
    if (params)
        std::fprintf(trace_, "%.6f %s %s %.4f\n", t, what, clip.name().c_str(), params->pitch);
    else
        std::fprintf(trace_, "%.6f %s %s\n", t, what, clip.name().c_str());
}

ALuint OpenALAudioBackend::Upload(const std::vector<float>& samples, int rate) {
    const size_t channels = stereo_ ? 2 : 1;
    std::vector<int16_t> pcm(samples.size() * channels);
    for (size_t i = 0; i < samples.size(); ++i) {
        float v = std::isfinite(samples[i]) ? std::fmax(-1.f, std::fmin(1.f, samples[i])) : 0.f;
        const auto q = static_cast<int16_t>(std::lrint(v * 32767.f));
        for (size_t c = 0; c < channels; ++c) pcm[i * channels + c] = q;
    }
    alGetError();
    ALuint name = 0;
    alGenBuffers(1, &name);
    if (alGetError() != AL_NO_ERROR) return 0;
    alBufferData(name, stereo_ ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), rate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &name);
        return 0;
    }
    return name;
}

const OpenALAudioBackend::Buffer* OpenALAudioBackend::BufferFor(
    const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers_.find(clip->instanceId());
    if (it != buffers_.end()) return &it->second;
    const ALuint name = Upload(clip->samples(), clip->sampleRate());
    if (!name) return nullptr;
    return &(buffers_[clip->instanceId()] = {clip, name, EnvelopeOf(clip->samples(), clip->sampleRate())});
}

OpenALAudioBackend::Envelope OpenALAudioBackend::EnvelopeOf(const std::vector<float>& samples, int rate) {
    const auto block = static_cast<size_t>(std::max(1.0, kBlock * rate));
    auto peaks = std::make_shared<std::vector<float>>((samples.size() + block - 1) / block, 0.f);
    for (size_t i = 0; i < samples.size(); ++i)
        (*peaks)[i / block] = std::max((*peaks)[i / block], std::fabs(samples[i]));
    return peaks;
}

double OpenALAudioBackend::Sounding::LevelAt(Clock::time_point at) const {
    if (!envelope || envelope->empty() || length <= 0) return 0;
    double pos = offset + std::chrono::duration<double>(at - started).count() * pitch;
    if (loop) pos = std::fmod(std::fmax(0.0, pos), length);
    if (pos < 0 || pos >= length) return 0;
    // The blocks either side as well: where the output really is on the clip may differ by a
    // mixing period or two from this reckoning.
    const auto b = static_cast<long>(pos / kBlock), last = static_cast<long>(envelope->size()) - 1;
    float peak = 0;
    for (long k = std::max(0L, b - 1); k <= std::min(last, b + 1); ++k)
        peak = std::max(peak, (*envelope)[static_cast<size_t>(k)]);
    return peak * volume;
}

double OpenALAudioBackend::PeakAhead(Clock::time_point now, double horizon) const {
    double most = 0;
    for (double ahead = 0; ahead <= horizon; ahead += kBlock) {
        const auto at =
            now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(ahead));
        double sum = 0;
        for (const auto& [id, v] : voices_) sum += v.sounding.LevelAt(at);
        for (const Fading& f : fading_) sum += f.sounding.LevelAt(at);
        most = std::max(most, sum);
    }
    return most;
}

void OpenALAudioBackend::SetMasterGain(float gain) {
    gain = std::clamp(gain, 0.f, 1.f);
    if (std::fabs(gain - masterGain_) < 1e-4f) return;
    masterGain_ = gain;
    alListenerf(AL_GAIN, gain);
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
    if (stereo_) alSourcei(s, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    if (resampler_ >= 0) alSourcei(s, AL_SOURCE_RESAMPLER_SOFT, resampler_);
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
    if (auto it = voices_.find(id); it != voices_.end()) {
        Recycle(it->second.source);
        voices_.erase(it);
    }
    double len = clip->length();
    if (params.loop)
        offset = std::fmod(std::fmax(0.0, offset), len);
    else if (offset >= len)
        return;
    const Buffer* buffer = BufferFor(clip);
    if (!buffer) {
        CheckError("buffer upload");
        return;
    }
    ALuint source = TakeSource();
    if (!source) return;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer->name));
    alSourcef(source, AL_GAIN, params.volume);
    alSourcef(source, AL_PITCH, params.pitch);
    alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    if (offset > 0) alSourcef(source, AL_SEC_OFFSET, static_cast<ALfloat>(offset));
    const Clock::time_point now = Clock::now();
    voices_[id] = {source,
                   clip,
                   params,
                   false,
                   {buffer->envelope, now, offset, len, params.pitch, params.volume, params.loop}};
    // The new sound and the turn down it calls for, if any, begin in the same mixing period.
    const double peak = PeakAhead(now, kDownAhead);
    if (deferUpdates_) deferUpdates_();
    alSourcePlay(source);
    if (peak * masterGain_ > kHeadroom) SetMasterGain(static_cast<float>(kHeadroom / peak));
    if (processUpdates_) processUpdates_();
    CheckError("play");
    Trace("start", *clip, &params);
}

void OpenALAudioBackend::Change(VoiceId id, const VoiceParams& params) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    MakeCurrent();
    // The level control reckons on from here, at the new pitch.
    Sounding& sounding = it->second.sounding;
    const Clock::time_point now = Clock::now();
    sounding.offset += std::chrono::duration<double>(now - sounding.started).count() * sounding.pitch;
    sounding.started = now;
    sounding.pitch = params.pitch;
    sounding.volume = params.volume;
    sounding.loop = params.loop;
    it->second.params = params;
    ALuint s = it->second.source;
    alSourcef(s, AL_GAIN, params.volume);
    alSourcef(s, AL_PITCH, params.pitch);
    alSourcei(s, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    CheckError("change");
}

bool OpenALAudioBackend::FadeOut(const Voice& v) {
    ALint state = AL_STOPPED, offset = 0;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    alGetSourcei(v.source, AL_SAMPLE_OFFSET, &offset);
    if (state != AL_PLAYING || v.params.pitch <= 0) return false;
    // The rest of the clip from where the source is now, over the fade's length at its pitch,
    // under a falling half cosine (no corner at either end).
    const std::vector<float>& samples = v.clip->samples();
    const size_t n = samples.size();
    const auto frames =
        static_cast<size_t>(std::lround(v.params.fadeOut * v.clip->sampleRate() * v.params.pitch));
    std::vector<float> rest;
    rest.reserve(frames);
    for (size_t k = 0; k < frames; ++k) {
        size_t at = static_cast<size_t>(offset) + k;
        if (v.params.loop)
            at %= n;
        else if (at >= n)
            break;
        const double x = static_cast<double>(k) / static_cast<double>(frames);
        rest.push_back(static_cast<float>(samples[at] * (0.5 + 0.5 * std::cos(std::numbers::pi * x))));
    }
    if (rest.empty()) return false;
    const ALuint buffer = Upload(rest, v.clip->sampleRate());
    if (!buffer) return false;
    const ALuint source = TakeSource();
    if (!source) {
        alDeleteBuffers(1, &buffer);
        return false;
    }
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(source, AL_GAIN, v.params.volume);
    alSourcef(source, AL_PITCH, v.params.pitch);
    alSourcei(source, AL_LOOPING, AL_FALSE);
    // Both changes in the same mixing period: the faded rest takes over where the sound was.
    if (deferUpdates_) deferUpdates_();
    alSourceStop(v.source);
    alSourcePlay(source);
    if (processUpdates_) processUpdates_();
    CheckError("fade-out");
    const double restLength = static_cast<double>(rest.size()) / v.clip->sampleRate();
    fading_.push_back({source,
                       buffer,
                       {EnvelopeOf(rest, v.clip->sampleRate()), Clock::now(), 0, restLength, v.params.pitch,
                        v.params.volume, false}});
    return true;
}

void OpenALAudioBackend::Stop(VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    MakeCurrent();
    const Voice v = std::move(it->second);
    voices_.erase(it);
    Trace("stop", *v.clip, nullptr);
    if (v.params.fadeOut > 0 && !v.released && FadeOut(v)) {
        alSourcei(v.source, AL_BUFFER, 0);
        freeSources_.push_back(v.source);
        return;
    }
    Recycle(v.source);
}

void OpenALAudioBackend::Release(VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    // A looping voice has no tail to wait for.
    MakeCurrent();
    ALint looping = AL_FALSE;
    alGetSourcei(it->second.source, AL_LOOPING, &looping);
    if (looping) {
        Recycle(it->second.source);
        voices_.erase(it);
    } else {
        it->second.released = true;
    }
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
    for (auto it = fading_.begin(); it != fading_.end();) {
        ALint state = AL_STOPPED;
        alGetSourcei(it->source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            Recycle(it->source);
            alDeleteBuffers(1, &it->buffer);
            it = fading_.erase(it);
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

    // The level control: down at once for what comes within a few frames, back up gradually once
    // nothing loud is due for a while.
    const Clock::time_point now = Clock::now();
    const double elapsed = std::clamp(std::chrono::duration<double>(now - lastUpdate_).count(), 0.0, 0.1);
    lastUpdate_ = now;
    const double soon = PeakAhead(now, kDownAhead);
    if (soon * masterGain_ > kHeadroom) {
        SetMasterGain(static_cast<float>(kHeadroom / soon));
    } else if (masterGain_ < 1) {
        const double later = PeakAhead(now, kUpAhead);
        const double allowed = later > kHeadroom ? kHeadroom / later : 1.0;
        if (allowed > masterGain_)
            SetMasterGain(static_cast<float>(std::min(allowed, masterGain_ + elapsed / kRelease)));
    }
}

}  // namespace engine
