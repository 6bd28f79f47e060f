#pragma once
// Figures of a run's frames, for --stats (printed when the run ends) and the window's overlay (F3):
// how long each frame's work took on the main thread (from the frame's start to its end, the
// pacing sleep left out), what it drew, how long its physics steps took, the frames per second of
// the wall clock (the run's first second left out: the scene's start and its first pictures are
// not the pace it keeps), the game time played against the wall time (over the whole run, and over
// the scene it ended in from that scene's first frame, its building left out), and the process's
// peak memory. What it keeps has a fixed size, however long the run: the whole run's times go into
// histograms, and only the overlay's last frames are kept one by one.

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/app/TimeHistogram.h"

namespace engine {

class Engine;

class RunStats {
public:
    // With `countDraws`, a headless renderer's counts are read too: it then plans a frame to count
    // what it would draw, outside the timed work, every 60th frame (a window's counts come free,
    // each frame).
    explicit RunStats(bool countDraws) : countDraws_(countDraws) {}

    void BeginFrame();
    void EndFrame(Engine& engine);

    struct Summary {
        int64_t frames = 0;
        double meanMs = 0, p50Ms = 0, p95Ms = 0, p99Ms = 0, maxMs = 0;
        double drawCalls = 0, triangles = 0;  // per frame, mean
        int maxDrawCalls = 0;
        int64_t steps = 0;
        double stepMeanMs = 0, stepP99Ms = 0;
        double fps = 0;                           // frames over the wall time they spanned
        double gameSeconds = 0, wallSeconds = 0;  // from the first frame's start to the last's end
        // The same over the scene the frames ended in, from the start of its first frame (the one
        // after the frame that built it), and that start on the steady clock, in seconds.
        std::string scene;
        double sceneGameSeconds = 0, sceneWallSeconds = 0, sceneBegun = 0;
        double peakMB = 0;
    };
    // Over the whole run, or over its last `frames` frames (at most kRecentFrames of them).
    Summary Summarize(size_t frames = SIZE_MAX) const;
    static constexpr size_t kRecentFrames = 120;
    // The lines --stats prints at the end of a run.
    std::string Report() const;
    // The overlay's lines: the figures of the last 120 frames (two seconds at 60 a second).
    std::string OverlayText() const;

    // The process's peak resident memory, in megabytes: its own, not what a process it was
    // started from had when it began (which a spawned child's resource count carries over).
    static double PeakMemoryMB();

private:
    // One of the last frames, as the overlay reads it.
    struct Recent {
        float ms = 0;
        double endSeconds = 0;  // from the first frame's start
        int drawCalls = -1;     // -1 where not counted
        int triangles = -1;
        uint64_t stepsBefore = 0;  // steps recorded before the frame
    };
    Summary SummarizeRecent(size_t frames) const;

    bool countDraws_;
    std::chrono::steady_clock::time_point frameStart_, firstStart_, firstEnd_, lastEnd_;
    int64_t frames_ = 0;
    TimeHistogram frameMs_, stepMs_;
    // Draw counts over the frames that counted them.
    double drawCallSum_ = 0, triangleSum_ = 0;
    int drawCounted_ = 0, maxDrawCalls_ = 0;
    // For the frames per second: the first frame's end, and the first frame that ended a second or
    // more into the run (its index and end).
    double firstEndSeconds_ = 0, lastEndSeconds_ = 0;
    int64_t afterFirstSecond_ = -1;
    double afterFirstSecondEnd_ = 0;
    std::array<Recent, kRecentFrames> recent_{};  // a ring, by frame index
    std::array<float, 1024> recentSteps_{};       // the last steps' times, a ring by step index
    uint64_t steps_ = 0;
    double firstGameTime_ = 0, lastGameTime_ = 0;
    std::string scene_;         // the scene the last frame ended in
    bool sceneBegins_ = false;  // the scene changed in the last frame: the next is its first
    std::chrono::steady_clock::time_point sceneStart_;
    double sceneGameTime_ = 0;
};

}  // namespace engine
