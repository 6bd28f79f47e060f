#pragma once
// Asks the store's in-app review service to run its review flow, each time the play scene starts:
// a request for a flow, then, unless the request failed, the launch with the ticket it gave. The
// service decides whether the player sees anything. The first one made is the instance; it
// outlives scene loads.

#include <memory>
#include <optional>

#include "platform/core/Coroutine.h"
#include "platform/core/Engine.h"
#include "platform/services/ReviewService.h"

namespace spindle {

class InAppReviewManager : public engine::ComponentT<InAppReviewManager> {
public:
    static InAppReviewManager* Instance() { return _instance.get(); }

    // Starts one review sequence.
    void ShowReview();

    void OnCreate() override { _instance.ClaimIfEmpty(this); }

private:
    engine::Coroutine RequestReview();

    std::shared_ptr<engine::ReviewClient> _reviewManager;
    std::optional<engine::ReviewTicket> _playReviewInfo;

    static inline engine::InstanceSlot<InAppReviewManager> _instance;
};

}  // namespace spindle
