// What a player hears of two rounds, recorded: the game in a window under a virtual X server, its
// sound going to OpenAL Soft's wave output (a file instead of a sound card) and each start of a
// sound written down by the output with its time (SPINDLE_CRASH_SOUND_LOG). The first round holds
// all the way down a tower without walls: a long streak of smashes with fire mode and the win; the
// second holds on into walls after a streak: the crash and the fail jingle. No advert fills, so
// none covers the rounds. Skipped where xvfb-run is missing or no wave output opens.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/SoundFigures.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/WavFile.h"
#include "tests/support/AdsConfig.h"
#include "tests/support/PinnedLayouts.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tests/support/Xvfb.h"

using engine::SoundFigures;
using testsupport::ReadText;
using testsupport::WriteText;

namespace {

struct Heard {
    double time;  // seconds on the output's clock
    std::string what, clip;
    double pitch = 1;
};

std::vector<Heard> ReadTrace(const std::string& path) {
    std::vector<Heard> out;
    std::istringstream lines(ReadText(path));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        Heard h;
        if (in >> h.time >> h.what >> h.clip) {
            in >> h.pitch;
            out.push_back(h);
        }
    }
    return out;
}

std::vector<const Heard*> Starts(const std::vector<Heard>& trace, const std::string& clip) {
    std::vector<const Heard*> out;
    for (const Heard& h : trace)
        if (h.what == "start" && h.clip == clip) out.push_back(&h);
    return out;
}

// The recording, one channel (the output plays the game's sounds equally on both).
struct Recording {
    std::vector<float> samples;
    int rate = 44100;

    std::vector<float> Span(double from, double seconds) const {
        const auto a = static_cast<size_t>(std::clamp(from, 0.0, 1e6) * rate);
        const size_t b = std::min(samples.size(), a + static_cast<size_t>(seconds * rate));
        return a < b ? std::vector<float>(samples.begin() + static_cast<long>(a),
                                          samples.begin() + static_cast<long>(b))
                     : std::vector<float>{};
    }
    double RmsDb(double from, double seconds) const {
        return SoundFigures::Decibels(SoundFigures::Of(Span(from, seconds), rate).rms);
    }
};

// The smash as the output plays it at `pitch`: its first moments (the crunch's first grains),
// to find it in the recording by its shape.
std::vector<float> SmashStart(const engine::SoundRecipe& smash, double pitch, double seconds) {
    const std::vector<float> clip = smash.RenderSamples();
    std::vector<float> out;
    for (double at = 0; out.size() < static_cast<size_t>(seconds * smash.sampleRate) && at + 1 < clip.size();
         at += pitch) {
        const auto i = static_cast<size_t>(at);
        out.push_back(static_cast<float>(clip[i] + (clip[i + 1] - clip[i]) * (at - static_cast<double>(i))));
    }
    return out;
}

// Where `shape` begins in the recording within `reach` seconds of `around`: the offset, in
// seconds, that matches best, and how well (normalised correlation, 1 = the same shape).
std::pair<double, double> Locate(const Recording& rec, const std::vector<float>& shape, double around,
                                 double reach) {
    const long centre = std::lround(around * rec.rate), span = std::lround(reach * rec.rate);
    double shapeEnergy = 0;
    for (float v : shape) shapeEnergy += static_cast<double>(v) * v;
    double best = -1;
    long bestLag = 0;
    for (long lag = -span; lag <= span; ++lag) {
        const long start = centre + lag;
        if (start < 0 || start + static_cast<long>(shape.size()) > static_cast<long>(rec.samples.size()))
            continue;
        double dot = 0, energy = 0;
        for (size_t k = 0; k < shape.size(); ++k) {
            const double v = rec.samples[static_cast<size_t>(start) + k];
            dot += v * shape[k];
            energy += v * v;
        }
        const double score = energy > 0 ? dot / std::sqrt(energy * shapeEnergy) : 0;
        if (score > best) best = score, bestLag = lag;
    }
    return {static_cast<double>(bestLag) / rec.rate, best};
}

TEST(SoundRecording, AStreakACrashAndAWinAreHeardInTimeUnclippedAndInProportion) {
    const std::string xvfb = testsupport::FindXvfbRun();
    if (xvfb.empty()) GTEST_SKIP() << "xvfb-run is not installed: the sound of a round is not recorded";
    testsupport::TempDir dir;

    // Level 1: 36 floors without a wall, held through to the finish. Level 2: 25 free floors, then
    // every part a wall.
    const std::string resources = testsupport::PinnedResources(dir);
    const std::string scenePath = dir.file("resources/play_scene.json");
    nlohmann::ordered_json scene = nlohmann::ordered_json::parse(ReadText(scenePath));
    scene["roadSetting"][0] = {{"len", 36},   {"empStart", 5}, {"mainFill", 0}, {"fill", 0},
                               {"minSec", 6}, {"maxSec", 20},  {"ranSec", 5}};
    scene["roadSetting"][1] = {{"len", 45},    {"empStart", 25}, {"mainFill", 100}, {"fill", 100},
                               {"minSec", 20}, {"maxSec", 20},   {"ranSec", 0}};
    WriteText(scenePath, scene.dump(1));

    const std::string wav = dir.file("out.wav"), trace = dir.file("sounds.txt"),
                      conf = dir.file("alsoft.conf");
    WriteText(conf, "[general]\ndrivers = wave\n[wave]\nfile = " + wav + "\n");
    WriteText(dir.file("script.txt"),
              "wait 1.5\nclick PlayButton\nwait 1\nhold 5\nwait 3\nclick NextButton\nwait 1.5\n"
              "click PlayButton\nwait 1\nhold 6\nwait 3\nquit\n");
    const auto run = testsupport::RunUnderXvfb(
        xvfb, "1280x1024x24", SC_GAME_BINARY,
        {"--data-dir", dir.file("data"), "--scene", "Play", "--seed", "5", "--ads-config",
         testsupport::UnfilledAdsUrl(), "--script", dir.file("script.txt"), "--log", dir.file("log.txt")},
        // The software rasteriser on one thread: its workers would otherwise take every core from
        // the output's mixing thread, which the recording's timing rests on.
        dir.path().string(), {resources, "ALSOFT_CONF=" + conf, "SPINDLE_CRASH_SOUND_LOG=" + trace, "LP_NUM_THREADS=1"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string log = ReadText(dir.file("log.txt"));
    if (log.find("audio: OpenAL device") == std::string::npos)
        GTEST_SKIP() << "OpenAL Soft's wave output did not open: nothing was recorded";

    std::string error;
    const auto file = engine::WavFile::Read(wav, &error);
    ASSERT_TRUE(file) << error;
    const Recording rec{file->Channel(0), file->sampleRate};
    const std::vector<Heard> heard = ReadTrace(trace);
    const auto smashes = Starts(heard, "Ball1"), crashes = Starts(heard, "Crash"),
               wins = Starts(heard, "LvlComplete"), fails = Starts(heard, "LvlFail");
    ASSERT_EQ(crashes.size(), 1u) << log;
    ASSERT_EQ(wins.size(), 1u) << log;
    ASSERT_EQ(fails.size(), 1u) << log;
    ASSERT_GT(smashes.size(), 50u) << log;

    // The first round's streak: from its first smash to the last before the win.
    std::vector<const Heard*> streak;
    for (const Heard* s : smashes)
        if (s->time < wins[0]->time) streak.push_back(s);
    ASSERT_GT(streak.size(), 30u);
    const double from = streak.front()->time, to = streak.back()->time + 0.2;

    const SoundFigures whole = SoundFigures::Of(rec.samples, rec.rate);
    std::cout << "recording: " << whole.ToString() << "; streak of " << streak.size() << " smashes over "
              << to - from << " s\n";

    // No clipping: the loudest moment of the whole recording is about -1 dBFS, the mix's ceiling.
    EXPECT_LE(SoundFigures::Decibels(whole.peak), -0.9);
    EXPECT_GT(SoundFigures::Decibels(whole.peak), -3);

    // Each smash of the streak is heard within 5 ms of the moment its frame asked for it: found in
    // the recording by the shape of its first 10 ms at its pitch.
    std::string recipes = ReadText(dir.file("resources/sounds.json"));
    const auto all = engine::ParseSoundRecipes(recipes, &error);
    ASSERT_TRUE(all) << error;
    const auto smashRecipe =
        std::find_if(all->begin(), all->end(), [](const auto& r) { return r.name == "Ball1"; });
    ASSERT_NE(smashRecipe, all->end());
    // Smashes asked for in one frame (two floors in one step) start together: each such group is
    // found by the shape of its sounds together.
    std::vector<std::vector<const Heard*>> groups;
    for (const Heard* s : streak) {
        if (groups.empty() || s->time - groups.back().front()->time > 0.01) groups.emplace_back();
        groups.back().push_back(s);
    }
    std::vector<double> offsets;  // how far from its frame each group is heard, either way
    for (const auto& group : groups) {
        const double at = group.front()->time;
        std::vector<float> shape(static_cast<size_t>(0.02 * rec.rate));
        for (const Heard* s : group) {
            const auto shift = static_cast<size_t>((s->time - at) * rec.rate);
            const std::vector<float> one = SmashStart(*smashRecipe, s->pitch, 0.01);
            for (size_t k = 0; k < one.size() && shift + k < shape.size(); ++k) shape[shift + k] += one[k];
        }
        const auto [offset, match] = Locate(rec, shape, at, 0.008);
        if (match < 0.6) continue;  // drowned under a louder sound started with it
        offsets.push_back(std::fabs(offset));
        if (std::fabs(offset) > 0.005)
            std::cout << "the smash asked for at " << at << " s is heard at " << at + offset << " s (match "
                      << match << ")\n";
    }
    // The recording's own mixing thread keeps to the wall clock of a machine that may be busy with
    // other work, and is now and then late itself: three smashes in four within 5 ms, the usual one
    // well within. A mixing period of 23 ms misses both.
    ASSERT_GE(offsets.size(), groups.size() / 3);
    std::sort(offsets.begin(), offsets.end());
    const auto within = std::count_if(offsets.begin(), offsets.end(), [](double o) { return o <= 0.005; });
    const double usual = offsets[offsets.size() / 2];
    std::cout << "smashes heard within " << usual * 1000 << " ms of their frames (the median), "
              << offsets.back() * 1000 << " ms at worst; " << within << " of " << offsets.size()
              << " within 5 ms (" << groups.size() << " smashes or groups asked for)\n";
    EXPECT_GE(within * 4, static_cast<long>(offsets.size()) * 3);
    EXPECT_LE(usual, 0.0035);

    // The streak does not hiss: at most 5 % of its energy lies above 8 kHz.
    const double hiss = SoundFigures::ShareAbove(rec.Span(from, to - from), rec.rate, 8000);
    std::cout << "streak above 8 kHz: " << hiss * 100 << " %\n";
    EXPECT_LE(hiss, 0.05);

    // The crash's impact is louder than the smashes at their loudest.
    double loudestSmash = -200;
    for (const Heard* s : streak) loudestSmash = std::max(loudestSmash, rec.RmsDb(s->time, 0.05));
    const double impact = rec.RmsDb(crashes[0]->time, 0.05);
    std::cout << "crash impact " << impact << " dB, loudest smash " << loudestSmash << " dB\n";
    EXPECT_GT(impact, loudestSmash);
    // No dead silence between the crash and the fail jingle.
    for (double t = crashes[0]->time; t + 0.1 <= fails[0]->time; t += 0.1)
        EXPECT_GT(rec.RmsDb(t, 0.1), -50) << "silence " << t - crashes[0]->time << " s after the crash";

    // The win is louder than the fail, over each jingle.
    const double win = rec.RmsDb(wins[0]->time, 2.4), fail = rec.RmsDb(fails[0]->time, 0.9);
    std::cout << "win " << win << " dB, fail " << fail << " dB\n";
    EXPECT_GT(win, fail);
}

}  // namespace
