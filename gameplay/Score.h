#pragma once
// Counts a number up (or down) on the target's text label, ending exactly on the target value.
// Runs beside the effect after it.

#include "gameplay/EffectManager.h"

namespace spindle {

class Score : public EffectManager {
public:
    Score(int from, int to, float tim);

    void Update() override;

private:
    int cnt;
    int cnt1;
};

}  // namespace spindle
