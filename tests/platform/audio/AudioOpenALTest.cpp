#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <regex>
#include <sstream>
#include <thread>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/WavFile.h"
#include "platform/audio/openal/OpenALAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

using namespace engine;
using testsupport::ReadText;
using testsupport::RunProcess;
using testsupport::WriteText;

namespace {

struct ChildResult {
    int exitCode = -1;
    std::string err;
};

// OpenAL Soft reads its configuration once per process, so every device set-up here runs in a
// forked child with its own environment; the child's stderr is kept for the checks.
ChildResult RunInChild(const std::vector<std::pair<const char*, std::string>>& env,
                       const std::string& errPath, const std::function<int()>& body) {
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        int fd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, STDERR_FILENO);
            close(fd);
        }
        unsetenv("ALSOFT_LOGLEVEL");
        for (auto& [k, v] : env) setenv(k, v.c_str(), 1);
        int code = body();
        std::fflush(stderr);
        _exit(code);
    }
    ChildResult r;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    r.err = ReadText(errPath);
    return r;
}

// Runs the engine on the wall clock until the source has finished, then a little longer so the
// output has mixed the end.
void PlayOut(Engine& e, AudioSource* s) {
    auto frame = std::chrono::milliseconds(10);
    for (int i = 0; i < 500 && s->isPlaying(); ++i) {
        std::this_thread::sleep_for(frame);
        e.Frame(0.01);
    }
    for (int i = 0; i < 15; ++i) {
        std::this_thread::sleep_for(frame);
        e.Frame(0.01);
    }
}

std::shared_ptr<AudioClip> Tone(double freq, double seconds) {
    SoundRecipe r;
    SoundLayer l;
    l.freq = freq;
    l.length = seconds;
    r.layers.push_back(l);
    return r.Render();
}

AudioSource* Source(std::shared_ptr<AudioClip> clip, float pitch) {
    auto* s = SceneObject::Create("sound")->AddComponent<AudioSource>();
    s->SetClip(std::move(clip));
    s->SetPitch(pitch);
    return s;
}

// sox's path on PATH, or empty.
std::string FindSox() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/sox";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return "";
}

TEST(AudioOpenAL, PitchIsHeardInTheRecordingOfTheWaveDevice) {
    const std::string sox = FindSox();
    if (sox.empty()) GTEST_SKIP() << "sox is not installed";
    testsupport::TempDir dir;
    const std::string wav = dir.file("out.wav"), conf = dir.file("alsoft.conf");
    WriteText(conf, "[general]\ndrivers = wave\n[wave]\nfile = " + wav + "\n");

    ChildResult child = RunInChild({{"ALSOFT_CONF", conf}}, dir.file("err.txt"), [] {
        Engine e;
        if (std::string(AudioSystem::Install(e, true).backend().name()) != "openal") return 2;
        AudioSource* s = Source(Tone(440, 0.6), 1.5f);
        s->Play();
        PlayOut(e, s);
        return 0;  // the engine goes with the scope: the device closes and the file is complete
    });
    ASSERT_EQ(child.exitCode, 0) << child.err;

    // sox's rough frequency, on the channels mixed to one; the silence around the tone does not
    // move it.
    auto stat = RunProcess(sox, {wav, "-n", "remix", "-", "stat"});
    ASSERT_EQ(stat.exitCode, 0) << stat.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(stat.err, m, std::regex(R"(Rough\s+frequency:\s+(\d+))"))) << stat.err;
    EXPECT_NEAR(std::stod(m[1]), 660, 10) << stat.err;
    std::regex_search(stat.err, m, std::regex(R"(Length \(seconds\):\s+([\d.]+))"));
    EXPECT_GT(std::stod(m[1]), 0.4);  // 0.6 s at pitch 1.5 is in there
}

TEST(AudioOpenAL, OneSourcePerPlayingVoiceAndOneBufferPerClip) {
    testsupport::TempDir dir;
    ChildResult child = RunInChild({{"ALSOFT_DRIVERS", "null"}}, dir.file("err.txt"), [] {
        Engine e;
        AudioSystem& audio = AudioSystem::Install(e, true);
        auto* al = dynamic_cast<OpenALAudioBackend*>(&audio.backend());
        if (!al) return 2;
        auto shared = Tone(440, 0.2), other = Tone(330, 0.2);
        AudioSource* a = Source(shared, 1);
        AudioSource* b = Source(shared, 2);
        AudioSource* c = Source(other, 1);
        a->Play();
        b->Play();
        c->Play();
        if (al->activeVoices() != 3 || al->bufferCount() != 2) return 3;
        c->Stop();
        if (al->activeVoices() != 2) return 4;
        // Once every source is gone and the clips are dropped, their buffers are freed.
        Destroy(a->sceneObject());
        Destroy(b->sceneObject());
        Destroy(c->sceneObject());
        shared.reset();
        other.reset();
        e.Frame(0.01);
        e.Frame(0.01);
        if (al->activeVoices() != 0 || al->bufferCount() != 0) return 5;
        return 0;
    });
    EXPECT_EQ(child.exitCode, 0) << child.err;
}

// The period OpenAL Soft mixes in, as the backend reads it back from the device.
TEST(AudioOpenAL, TheDeviceMixesInShortPeriodsUnlessThePlayersConfigurationSaysOtherwise) {
    testsupport::TempDir dir;
    struct Case {
        const char* conf;
        double period;  // seconds
    };
    for (Case c : {Case{"[general]\ndrivers = null\n", 128.0 / 44100},
                   Case{"[general]\ndrivers = null\nperiod_size = 1024\n", 1024.0 / 44100}}) {
        SCOPED_TRACE(c.conf);
        const std::string conf = dir.file("alsoft.conf");
        WriteText(conf, c.conf);
        ChildResult child = RunInChild({{"ALSOFT_CONF", conf}}, dir.file("err.txt"), [&] {
            Engine e;
            auto* al = dynamic_cast<OpenALAudioBackend*>(&AudioSystem::Install(e, true).backend());
            if (!al) return 2;
            if (std::fabs(al->mixingPeriod() - c.period) > 0.0002) return 3;
            // The run's own configuration is named again once the device is open.
            const char* named = std::getenv("ALSOFT_CONF");
            return named && conf == named ? 0 : 4;
        });
        EXPECT_EQ(child.exitCode, 0) << child.err;
    }
}

// What the wave output records of a stopped roar and of a pile of loud sounds, lined up with the
// output's own account of when it started and stopped them (SPINDLE_CRASH_SOUND_LOG).
TEST(AudioOpenAL, AStopFadesOutAndLoudSoundsTogetherAreHeldAtMinusOneDecibel) {
    testsupport::TempDir dir;
    const std::string wav = dir.file("out.wav"), conf = dir.file("alsoft.conf"),
                      trace = dir.file("sounds.txt");
    WriteText(conf, "[general]\ndrivers = wave\n[wave]\nfile = " + wav + "\n");
    ChildResult child =
        RunInChild({{"ALSOFT_CONF", conf}, {"SPINDLE_CRASH_SOUND_LOG", trace}}, dir.file("err.txt"), [] {
            Engine e;
            if (std::string(AudioSystem::Install(e, true).backend().name()) != "openal") return 2;
            auto wait = [&](double seconds) {
                for (int i = 0; i < seconds * 100; ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    e.Frame(0.01);
                }
            };
            wait(0.1);
            // A steady tone at half scale: heard at half scale, straight on both sides.
            AudioSource* roar = Source(Tone(300, 0.5), 1);
            roar->SetLoop(true);
            roar->SetVolume(0.5f);
            roar->SetStopFade(0.12f);
            roar->Play();
            wait(0.4);
            roar->Stop();
            if (roar->isPlaying()) return 3;  // stopped for the game at once
            wait(0.4);
            // Six full-scale tones at once, then, once they are over, the half-scale tone again.
            for (int i = 0; i < 6; ++i) Source(Tone(200 + 10 * i, 0.3), 1)->Play();
            wait(0.8);
            roar->Play();
            wait(0.3);
            return 0;
        });
    ASSERT_EQ(child.exitCode, 0) << child.err;

    std::string error;
    auto rec = WavFile::Read(wav, &error);
    ASSERT_TRUE(rec) << error;
    const std::vector<float> left = rec->Channel(0), right = rec->Channel(1);
    ASSERT_EQ(left, right);
    auto level = [&](double from, double to) {
        double peak = 0;
        for (size_t i = static_cast<size_t>(from * rec->sampleRate);
             i < std::min(left.size(), static_cast<size_t>(to * rec->sampleRate)); ++i)
            peak = std::max(peak, static_cast<double>(std::fabs(left[i])));
        return peak;
    };
    // The trace: "SECONDS start|stop NAME [PITCH]" on the output's clock.
    std::vector<double> starts, stops;
    std::istringstream lines(ReadText(trace));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        double t;
        std::string what;
        in >> t >> what;
        (what == "start" ? starts : stops).push_back(t);
    }
    ASSERT_EQ(starts.size(), 8u);
    ASSERT_EQ(stops.size(), 2u);  // the stop, and the end of the run
    const double stop = stops[0];
    EXPECT_NEAR(level(starts[0] + 0.05, stop - 0.02), 0.5, 0.01);
    // Faded over 120 ms, not cut: still sounding 30 ms on, gone by 150 ms.
    EXPECT_GT(level(stop + 0.02, stop + 0.04), 0.25);
    EXPECT_LT(level(stop + 0.155, stop + 0.3), 0.001);
    // The pile is held at about -1 dBFS (how far under depends on how the six tones' peaks happen
    // to meet; the output's gain glides to a new value over a few samples, so the first of them
    // may go a little over), the whole mix turned down while it lasts; the tone after it is heard
    // at its own level again.
    EXPECT_LE(level(starts[1], starts[1] + 0.6), 0.97);
    EXPECT_GT(level(starts[1], starts[1] + 0.6), 0.5);
    EXPECT_NEAR(level(starts[7] + 0.05, starts[7] + 0.25), 0.5, 0.01);
}

TEST(AudioOpenAL, VoicesStartedWhileTheDeviceOpensGoOnOnItOnceItHas) {
    testsupport::TempDir dir;
    ChildResult child = RunInChild({{"ALSOFT_DRIVERS", "null"}}, dir.file("err.txt"), [] {
        Engine e;
        AudioSystem& audio = AudioSystem::Install(e, true);
        // Played at once, before any frame took the device: a second's tone and a short blip.
        AudioSource* tone = Source(Tone(440, 1.0), 1);
        AudioSource* blip = Source(Tone(880, 0.02), 1);
        tone->Play();
        blip->Play();
        e.Frame(0.05);
        // Asking for the output waits for the device, which takes over the sounding voices: the
        // tone sounds on, the blip (ended by now) is not started again.
        auto* al = dynamic_cast<OpenALAudioBackend*>(&audio.backend());
        if (!al) return 2;
        if (blip->isPlaying() || !tone->isPlaying()) return 3;
        return al->activeVoices() == 1 ? 0 : 4;
    });
    EXPECT_EQ(child.exitCode, 0) << child.err;
}

TEST(AudioOpenAL, NoDeviceFallsBackToNullWithOneWarningLine) {
    testsupport::TempDir dir;
    const std::string conf = dir.file("alsoft.conf");
    // ALSA on a device that does not exist: ALSA and OpenAL Soft both complain at length.
    WriteText(conf, "[general]\ndrivers = alsa\n[alsa]\ndevice = sc_no_such_device\n");
    ChildResult child = RunInChild({{"ALSOFT_CONF", conf}}, dir.file("err.txt"), [] {
        Engine e;
        LogCapture log;
        AudioSystem& audio = AudioSystem::Install(e, true);
        if (std::string(audio.backend().name()) != "null") return 2;
        if (log.CountType(LogType::Warning) != 1 || log.records().size() != 1) return 3;
        // The game goes on with exact playing state.
        AudioSource* s = Source(Tone(440, 0.1), 1);
        s->Play();
        e.RunFor(0.05);
        return s->isPlaying() ? 0 : 4;
    });
    ASSERT_EQ(child.exitCode, 0) << child.err;
    // One line on stderr: the warning, and none of the libraries' chatter.
    EXPECT_EQ(std::count(child.err.begin(), child.err.end(), '\n'), 1) << child.err;
    EXPECT_NE(child.err.find("Warning: audio: no sound device could be opened"), std::string::npos)
        << child.err;
}

}  // namespace
