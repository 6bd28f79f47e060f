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
    if (v.empty()) return 0;
    const size_t k = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

double Mean(const std::vector<float>& v) {
    return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

}  // namespace

void RunStats::BeginFrame() {
    frameStart_ = SteadyClock::now();
    if (frameMs_.empty()) firstStart_ = frameStart_;
}

void RunStats::EndFrame(Engine& engine) {
    lastEnd_ = SteadyClock::now();
    if (frameMs_.empty()) firstGameTime_ = engine.clock().time - engine.clock().deltaTime;
    lastGameTime_ = engine.clock().time;
    const std::string& scene = engine.activeScene();
    if (frameMs_.empty()) {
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
    if (frameMs_.empty()) firstEnd_ = lastEnd_;
    frameMs_.push_back(std::chrono::duration<float, std::milli>(lastEnd_ - frameStart_).count());
    endSeconds_.push_back(std::chrono::duration<double>(lastEnd_ - firstStart_).count());
    stepsBefore_.push_back(stepMs_.size());
    if (PhysicsWorld* physics = engine.GetSystem<PhysicsWorld>()) {
        const std::vector<float> steps = physics->TakeStepTimes();
        stepMs_.insert(stepMs_.end(), steps.begin(), steps.end());
    }
    const RenderSystem* renderer = engine.GetSystem<RenderSystem>();
    const bool drawn = renderer && (renderer->backend() != RenderSystem::Backend::Null ||
                                    (countDraws_ && frameMs_.size() % 60 == 1));
    const RenderSystem::Stats counts = drawn ? renderer->lastFrame() : RenderSystem::Stats{};
    drawCalls_.push_back(drawn ? counts.drawCalls : -1);
    triangles_.push_back(drawn ? counts.triangles : -1);
}

RunStats::Summary RunStats::Summarize(size_t frames) const {
    Summary s;
    const size_t n = std::min(frames, frameMs_.size());
    if (n == 0) return s;
    const size_t first = frameMs_.size() - n;
    const std::vector<float> ms(frameMs_.begin() + static_cast<std::ptrdiff_t>(first), frameMs_.end());
    s.frames = static_cast<int64_t>(n);
    s.meanMs = Mean(ms);
    s.p50Ms = Percentile(ms, 0.5);
    s.p95Ms = Percentile(ms, 0.95);
    s.p99Ms = Percentile(ms, 0.99);
    s.maxMs = *std::max_element(ms.begin(), ms.end());
    double calls = 0, tris = 0;
    int counted = 0;
    for (size_t i = first; i < frameMs_.size(); ++i) {
        if (drawCalls_[i] < 0) continue;
        calls += drawCalls_[i];
        tris += triangles_[i];
        s.maxDrawCalls = std::max(s.maxDrawCalls, drawCalls_[i]);
        ++counted;
    }
    s.drawCalls = counted ? calls / counted : 0;
    s.triangles = counted ? tris / counted : 0;
    const std::vector<float> steps(stepMs_.begin() + static_cast<std::ptrdiff_t>(stepsBefore_[first]),
                                   stepMs_.end());
    s.steps = static_cast<int64_t>(steps.size());
    s.stepMeanMs = Mean(steps);
    s.stepP99Ms = Percentile(steps, 0.99);
    // Frames per second of the wall clock between the ends of frames: over the whole run, the
    // frames ending in its first second left out (when the run is longer than that).
    size_t from = first;
    if (n == frameMs_.size() && endSeconds_.back() > 2.0)
        while (endSeconds_[from] < 1.0) ++from;
    const double span = endSeconds_.back() - endSeconds_[from];
    s.fps = span > 0 ? static_cast<double>(frameMs_.size() - 1 - from) / span : 0;
    s.gameSeconds = lastGameTime_ - firstGameTime_;
    s.wallSeconds = std::chrono::duration<double>(lastEnd_ - firstStart_).count();
    if (!sceneBegins_) {
        s.scene = scene_;
        s.sceneGameSeconds = lastGameTime_ - sceneGameTime_;
        s.sceneWallSeconds = std::chrono::duration<double>(lastEnd_ - sceneStart_).count();
        s.sceneBegun = std::chrono::duration<double>(sceneStart_.time_since_epoch()).count();
    }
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
    if (!frameMs_.empty()) {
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
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace engine
