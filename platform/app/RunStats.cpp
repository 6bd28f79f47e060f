/*
 * Measures frames between BeginFrame and EndFrame, which the loop calls in that order around the
 * engine's frame. EndFrame files each frame twice, into totals and histograms for the whole run
 * and into a ring of recent frames, with physics step times in a second ring. Summarize reads one
 * or the other according to how many frames are asked for, and Report and OverlayText turn its
 * figures into text. Frame and step counters keep growing, and their remainder by the ring's size
 * gives the slot.
 */
#include "platform/app/RunStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"

namespace engine {

namespace {

using SteadyClock = std::chrono::steady_clock;

// When the program's own start-up code began (its static objects are made before main runs; the
// loader's work before them is not counted).
const SteadyClock::time_point kProgramStart = SteadyClock::now();

// The value below which a share p of the samples lie (nearest rank).
double Percentile(std::vector<float> v, double p) {
    // With 120 samples and p 0.99 the index is 118 of 0 to 119, the second largest. The vector is
    // taken by value because nth_element reorders it.
    if (v.empty()) return 0;
    // The clamp matters for p of 1, where the product would be one past the end.
    const size_t k = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

double Mean(const std::vector<float>& v) {
    // The 0.0 makes the sum run in double; an int 0 would cut off the fraction at each addition.
    return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

}  // namespace

void RunStats::BeginFrame() {
    frameStart_ = SteadyClock::now();
    if (frames_ == 0) firstStart_ = frameStart_;
}

void RunStats::EndFrame(Engine& engine) {
    // Read before anything else, so the bookkeeping below is not counted in the frame's time.
    lastEnd_ = SteadyClock::now();
    // The clock has already moved on by this frame's delta; taking it off gives the game time at
    // which the frame began.
    if (frames_ == 0) firstGameTime_ = engine.clock().time - engine.clock().deltaTime;
    lastGameTime_ = engine.clock().time;
    const std::string& scene = engine.activeScene();
    // The run's first frame also starts its scene's figures. After that a new name marks the frame
    // that built the scene, and the next frame with the same name sets the start. If the name
    // changes again at once, the middle branch runs again and the start waits one more frame.
    if (frames_ == 0) {
        scene_ = scene;
        sceneStart_ = frameStart_;
        sceneGameTime_ = firstGameTime_;
    } else if (scene != scene_) {
        scene_ = scene;
        sceneBegins_ = true;
    } else if (sceneBegins_) {
        sceneBegins_ = false;
        sceneStart_ = frameStart_;
        sceneGameTime_ = engine.clock().time - engine.clock().deltaTime;
    }
    // From here index is this frame's number from 0, and frames_ is one more.
    const int64_t index = frames_++;
    const float ms = std::chrono::duration<float, std::milli>(lastEnd_ - frameStart_).count();
    const double end = std::chrono::duration<double>(lastEnd_ - firstStart_).count();
    if (index == 0) {
        firstEnd_ = lastEnd_;
        firstEndSeconds_ = end;
    }
    lastEndSeconds_ = end;
    // -1 means no frame has ended a second into the run yet; the first that does is kept, and
    // later ones leave it alone.
    if (afterFirstSecond_ < 0 && end >= 1.0) {
        afterFirstSecond_ = index;
        afterFirstSecondEnd_ = end;
    }
    frameMs_.Add(ms);
    Recent& r = recent_[static_cast<size_t>(index) % kRecentFrames];
    r.ms = ms;
    r.endSeconds = end;
    // Must be taken before the loop below adds this frame's steps, so that SummarizeRecent can
    // find where they begin.
    r.stepsBefore = steps_;
    if (PhysicsWorld* physics = engine.GetSystem<PhysicsWorld>())
        for (float step : physics->TakeStepTimes()) {
            stepMs_.Add(step);
            // steps_ counts the whole run's steps; step 1030 lands in slot 6 of 1024, over step 6.
            recentSteps_[steps_++ % recentSteps_.size()] = step;
        }
    const RenderSystem* renderer = engine.GetSystem<RenderSystem>();
    // frames_ is already raised, so with the Null backend the counts are read for the 1st, 61st
    // and 121st frames and so on. lastEnd_ was taken earlier, so that work stays out of the
    // timing.
    const bool drawn = renderer && (renderer->backend() != RenderSystem::Backend::Null ||
                                    (countDraws_ && frames_ % 60 == 1));
    const RenderSystem::Stats counts = drawn ? renderer->lastFrame() : RenderSystem::Stats{};
    // -1 tells a frame that was not counted from one that drew nothing, which would pull the mean
    // down.
    r.drawCalls = drawn ? counts.drawCalls : -1;
    r.triangles = drawn ? counts.triangles : -1;
    if (drawn) {
        drawCallSum_ += counts.drawCalls;
        triangleSum_ += counts.triangles;
        maxDrawCalls_ = std::max(maxDrawCalls_, counts.drawCalls);
        ++drawCounted_;
    }
}

RunStats::Summary RunStats::Summarize(size_t frames) const {
    if (frames_ == 0) return {};
    // Only a count below the frames run so far uses the ring. Asking for 120 gives whole-run
    // figures up to frame 120 and the ring's from frame 121 on.
    if (frames < static_cast<size_t>(frames_)) return SummarizeRecent(frames);
    Summary s;
    s.frames = frames_;
    s.meanMs = frameMs_.mean();
    s.p50Ms = frameMs_.Percentile(0.5);
    s.p95Ms = frameMs_.Percentile(0.95);
    s.p99Ms = frameMs_.Percentile(0.99);
    s.maxMs = frameMs_.max();
    s.drawCalls = drawCounted_ ? drawCallSum_ / drawCounted_ : 0;
    s.triangles = drawCounted_ ? triangleSum_ / drawCounted_ : 0;
    s.maxDrawCalls = maxDrawCalls_;
    s.steps = static_cast<int64_t>(stepMs_.count());
    s.stepMeanMs = stepMs_.mean();
    s.stepP99Ms = stepMs_.Percentile(0.99);
    // Frames per second of the wall clock between the ends of frames, the frames ending in the
    // run's first second left out (when the run is longer than two).
    int64_t from = 0;
    // The rate counts the frames after frame `from` over the time since its end. If frame 60 ends
    // at 1.0 s and frame 299, the last, at 5.0 s, that is 239 frames in 4 s, or 59.75. A run of
    // one frame has no span and gives 0.
    double fromEnd = firstEndSeconds_;
    if (lastEndSeconds_ > 2.0 && afterFirstSecond_ >= 0) {
        from = afterFirstSecond_;
        fromEnd = afterFirstSecondEnd_;
    }
    const double span = lastEndSeconds_ - fromEnd;
    s.fps = span > 0 ? static_cast<double>(frames_ - 1 - from) / span : 0;
    s.gameSeconds = lastGameTime_ - firstGameTime_;
    s.wallSeconds = std::chrono::duration<double>(lastEnd_ - firstStart_).count();
    // While this is set, the newest scene has no first frame of its own; its fields stay empty and
    // Report leaves out its line.
    if (!sceneBegins_) {
        s.scene = scene_;
        s.sceneGameSeconds = lastGameTime_ - sceneGameTime_;
        s.sceneWallSeconds = std::chrono::duration<double>(lastEnd_ - sceneStart_).count();
        s.sceneBegun = std::chrono::duration<double>(sceneStart_.time_since_epoch()).count();
    }
    s.peakMB = PeakMemoryMB();
    return s;
}

// The figures of the last frames, one by one from the ring.
RunStats::Summary RunStats::SummarizeRecent(size_t frames) const {
    Summary s;
    const size_t n = std::min({frames, static_cast<size_t>(frames_), kRecentFrames});
    // Past this point ms holds at least one value, which the max_element below relies on.
    if (n == 0) return s;
    // Run-wide frame number of the oldest frame used: after 500 frames with n 120 it is 380, in
    // slot 20.
    const uint64_t first = static_cast<uint64_t>(frames_) - n;
    auto at = [&](uint64_t i) -> const Recent& { return recent_[i % kRecentFrames]; };
    std::vector<float> ms;
    ms.reserve(n);
    double calls = 0, tris = 0;
    int counted = 0;
    for (uint64_t i = first; i < static_cast<uint64_t>(frames_); ++i) {
        const Recent& r = at(i);
        ms.push_back(r.ms);
        // The frame's time still counts; only the draw means, divided by `counted`, leave it out.
        if (r.drawCalls < 0) continue;
        calls += r.drawCalls;
        tris += r.triangles;
        s.maxDrawCalls = std::max(s.maxDrawCalls, r.drawCalls);
        ++counted;
    }
    s.frames = static_cast<int64_t>(n);
    s.meanMs = Mean(ms);
    s.p50Ms = Percentile(ms, 0.5);
    s.p95Ms = Percentile(ms, 0.95);
    s.p99Ms = Percentile(ms, 0.99);
    s.maxMs = *std::max_element(ms.begin(), ms.end());
    s.drawCalls = counted ? calls / counted : 0;
    s.triangles = counted ? tris / counted : 0;
    // The steps of those frames that the ring still holds.
    const uint64_t stepsFrom =
        std::max(at(first).stepsBefore, steps_ > recentSteps_.size() ? steps_ - recentSteps_.size() : 0);
    std::vector<float> steps;
    // After 2000 steps the ring reaches back to step 976, so if the first frame had 900 steps
    // before it, reading starts at 976; earlier slots already hold newer steps.
    for (uint64_t i = stepsFrom; i < steps_; ++i) steps.push_back(recentSteps_[i % recentSteps_.size()]);
    s.steps = static_cast<int64_t>(steps.size());
    s.stepMeanMs = Mean(steps);
    s.stepP99Ms = Percentile(steps, 0.99);
    const double span = lastEndSeconds_ - at(first).endSeconds;
    // n frame ends enclose n - 1 frames: 120 ends spread over 2 s give 59.5.
    s.fps = span > 0 ? static_cast<double>(n - 1) / span : 0;
    // These two times span the whole run here too, not only the recent frames.
    s.gameSeconds = lastGameTime_ - firstGameTime_;
    s.wallSeconds = std::chrono::duration<double>(lastEnd_ - firstStart_).count();
    s.peakMB = PeakMemoryMB();
    return s;
}

std::string RunStats::Report() const {
    const Summary s = Summarize();
    char buf[800];
    std::snprintf(buf, sizeof buf,
                  "stats: frames %lld, %.1f frames per second of wall time (the first second left out)\n"
                  "stats: game time %.3f s in %.3f s of wall time (%.1fx)\n"
                  "stats: frame time (CPU, main thread, pacing left out) mean %.3f ms, p50 %.3f ms, "
                  "p95 %.3f ms, p99 %.3f ms, max %.3f ms\n"
                  "stats: per frame %.1f draw calls (at most %d), %.0f triangles\n"
                  "stats: physics step mean %.3f ms, p99 %.3f ms over %lld steps\n"
                  "stats: peak memory %.1f MB\n",
                  static_cast<long long>(s.frames), s.fps, s.gameSeconds, s.wallSeconds,
                  s.wallSeconds > 0 ? s.gameSeconds / s.wallSeconds : 0.0, s.meanMs, s.p50Ms, s.p95Ms,
                  s.p99Ms, s.maxMs, s.drawCalls, s.maxDrawCalls, s.triangles, s.stepMeanMs, s.stepP99Ms,
                  static_cast<long long>(s.steps), s.peakMB);
    std::string out = buf;
    // firstEnd_ is set only once a frame has ended.
    if (frames_ > 0) {
        // A window shows its first frame as that frame ends; a tool outside can set the stamp
        // against the moment it started the process.
        std::snprintf(buf, sizeof buf,
                      "stats: first frame %.1f ms after the program began, ended at %.6f s of the steady "
                      "clock\n",
                      std::chrono::duration<double, std::milli>(firstEnd_ - kProgramStart).count(),
                      std::chrono::duration<double>(firstEnd_.time_since_epoch()).count());
        out += buf;
    }
    if (!s.scene.empty()) {
        std::snprintf(buf, sizeof buf,
                      "stats: scene \"%s\" from its first frame: game time %.3f s in %.3f s of wall time "
                      "(%.1fx), begun at %.6f s of the steady clock\n",
                      s.scene.c_str(), s.sceneGameSeconds, s.sceneWallSeconds,
                      s.sceneWallSeconds > 0 ? s.sceneGameSeconds / s.sceneWallSeconds : 0.0, s.sceneBegun);
        out += buf;
    }
    return out;
}

std::string RunStats::OverlayText() const {
    const Summary s = Summarize(120);
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "%.1f frames per second\n"
                  "frame (CPU) %.2f ms  p50 %.2f  p95 %.2f  p99 %.2f\n"
                  "draw calls %.0f  triangles %.0f\n"
                  "physics step %.3f ms  p99 %.3f\n"
                  "peak memory %.1f MB\n"
                  "F3: hide",
                  s.fps, s.meanMs, s.p50Ms, s.p95Ms, s.p99Ms, s.drawCalls, s.triangles, s.stepMeanMs,
                  s.stepP99Ms, s.peakMB);
    return buf;
}

double RunStats::PeakMemoryMB() {
    // The kernel's high-water mark of this process's own memory map: made new at exec, where the
    // resource count's maximum keeps that of the process the program was started from (a spawned
    // child reads its parent's size there until it outgrows it).
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        // Stays -1 when the field is not found, which leads to the resource count below.
        long kb = -1;
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
        std::fclose(f);
        // The field is in kB, so 204800 gives 200 MB.
        if (kb >= 0) return static_cast<double>(kb) / 1024.0;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace engine
