#include "ads/RewardNoticeManager.h"

#include "platform/device/Device.h"
#include "platform/services/PhoneServices.h"

namespace spindle {

void RewardNoticeManager::Update() {
    const auto& full = engine::PhoneServices::Current().adScreen().fullScreen();
    if (full && full->rewarded) {
        shown_ = full->id;
        earned_ = full->rewardEarned;
        return;
    }
    // The rewarded advert has gone: closed before its reward, it earned nothing.
    if (shown_ != 0 && !earned_) engine::Device::Current().ShowToast(kNoReward);
    shown_ = 0;
    earned_ = false;
}

}  // namespace spindle
