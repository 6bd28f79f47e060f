#pragma once
// The first launch's frame-rate test: from 4 s after start it samples the frame rate every 0.3 s
// for 12 s, and after ten samples below 28 frames a second it steps the rendering quality down one
// level for the rest of the run. The test is marked as started ("quality_test") before its first
// sample, so it runs once per installation; its progress goes to the debug console.

#include "platform/core/Engine.h"

namespace spindle {

class QualitySwitcherManager : public engine::ComponentT<QualitySwitcherManager> {
public:
    float timeDelay = 4;     // seconds from start to the first sample
    float timeAnalyze = 12;  // the sampling window, from the first sample
    int fpsMin = 28;         // a sample below this is a low sample
    int numMin = 10;         // low samples that step the quality down

    // The frame rate by the samples' rule: the whole part of 1 over the last frame's length; 0 for a
    // frame of no length (the time scale at 0), which has no rate to judge.
    int FpsCalculate() const;
    int LowSamples() const { return cntMin; }

    void Start() override;

private:
    void Progress();

    int cntMin = 0;
    float timeStart = 0;
};

}  // namespace spindle
