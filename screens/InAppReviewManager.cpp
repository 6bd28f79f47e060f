#include "screens/InAppReviewManager.h"

#include "platform/core/Log.h"

namespace spindle {

void InAppReviewManager::ShowReview() {
    StartCoroutine(RequestReview());
}

engine::Coroutine InAppReviewManager::RequestReview() {
    _reviewManager = std::make_shared<engine::ReviewClient>();
    auto request = _reviewManager->RequestReviewFlow();
    co_await request->Wait();
    // A failed request ends the sequence quietly: the store shows nothing this time.
    if (request->error() != engine::ReviewErrorCode::None || !request->ticket()) co_return;
    _playReviewInfo = request->ticket();
    auto launch = _reviewManager->LaunchReviewFlow(*_playReviewInfo);
    co_await launch->Wait();
    _playReviewInfo.reset();
}

}  // namespace spindle
