#pragma once
// Tells the player when a rewarded advert was closed before it earned its reward: a short toast
// saying that no reward was given, so closing it early is never met with silence.

#include <cstdint>

#include "platform/core/Engine.h"

namespace spindle {

class RewardNoticeManager : public engine::ComponentT<RewardNoticeManager> {
public:
    static constexpr const char* kNoReward = "Closed early: no reward this time";

    void Update() override;

private:
    uint64_t shown_ = 0;  // the rewarded advert up at the last look (0: none)
    bool earned_ = false;
};

}  // namespace spindle
