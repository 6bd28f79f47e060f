#pragma once
// Figures of a run's frames, for --stats (printed when the run ends) and the window's overlay (F3):
// how long each frame's work took on the main thread (from the frame's start to its end, the
// pacing sleep left out), what it drew, how long its physics steps took, the frames per second of
// the wall clock (the run's first second left out: the scene's start and its first pictures are
// not the pace it keeps), the game time played against the wall time (over the whole run, and over
// the scene it ended in from that scene's first frame, its building left out), and the process's
// peak memory.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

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
    // Over the last `frames` frames (all of them by default).
    Summary Summarize(size_t frames = SIZE_MAX) const;
    // The lines --stats prints at the end of a run.
    std::string Report() const;
    // The overlay's lines: the figures of the last 120 frames (two seconds at 60 a second).
    std::string OverlayText() const;

    // The process's peak resident memory, in megabytes.
    static double PeakMemoryMB();

private:
    bool countDraws_;
    std::chrono::steady_clock::time_point frameStart_, firstStart_, firstEnd_, lastEnd_;
    std::vector<float> frameMs_;
    std::vector<double> endSeconds_;  // each frame's end, from the first frame's start
    std::vector<int> drawCalls_;      // per frame counted, -1 where not
    std::vector<int> triangles_;
    std::vector<float> stepMs_;
    std::vector<size_t> stepsBefore_;  // steps recorded before each frame, to summarise the last ones
    double firstGameTime_ = 0, lastGameTime_ = 0;
    std::string scene_;         // the scene the last frame ended in
    bool sceneBegins_ = false;  // the scene changed in the last frame: the next is its first
    std::chrono::steady_clock::time_point sceneStart_;
    double sceneGameTime_ = 0;
};

}  // namespace engine
