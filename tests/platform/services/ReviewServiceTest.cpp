/*
 * Tests the review flow from request to launch in engine time. The fixture's Run sets the
 * service's behaviour, adds a ReviewRunner to the scene and lets the engine run; the runner's
 * coroutine waits for a ticket, launches with it and pushes a line to the fixture's steps after
 * each wait. The tests compare those lines with the configured latencies and errors. The settings
 * test needs no engine and checks only how JSON is read or refused.
 */
#include "platform/services/ReviewService.h"

#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/device/Device.h"
#include "platform/services/PhoneServices.h"

using namespace engine;

namespace {

// Runs the two steps of the review flow the way the game does: request, stop on an error, launch
// with the ticket, forget the ticket.
class ReviewRunner : public ComponentT<ReviewRunner> {
public:
    std::vector<std::string>* steps = nullptr;
    std::optional<ReviewTicket> ticket;

    void Start() override { StartCoroutine(Run()); }
    Coroutine Run() {
        ReviewClient client;
        auto request = client.RequestReviewFlow();
        co_await request->Wait();
        if (request->error() != ReviewErrorCode::None) {
            steps->push_back(std::string("request error ") + ReviewErrorName(request->error()));
            co_return;
        }
        ticket = request->ticket();
        steps->push_back("ticket " + std::to_string(ticket->id));
        auto launch = client.LaunchReviewFlow(*ticket);
        co_await launch->Wait();
        steps->push_back(std::string("launched ") + ReviewErrorName(launch->error()));
        // Reached whatever the launch gave back, so a ticket is dropped after one launch, failed
        // or not.
        ticket.reset();
    }
};

class DeviceReview : public ::testing::Test {
protected:
    // May be called again in the same test: each call adds another runner to the same engine and
    // steps, and engine time carries on from the last call.
    void Run(const ReviewBehaviour& b, double seconds) {
        PhoneServices::Of(engine).review().SetBehaviour(b);
        auto* o = SceneObject::Create("InAppReview");
        o->AddComponent<ReviewRunner>()->steps = &steps;
        engine.RunFor(seconds);
    }
    Engine engine;
    std::vector<std::string> steps;
};

TEST_F(DeviceReview, ARequestedFlowIsLaunchedWithItsTicketAfterTheConfiguredLatency) {
    ReviewBehaviour b;
    b.requestLatency = 0.5;
    b.launchLatency = 1.0;
    Run(b, 0.4);
    EXPECT_TRUE(steps.empty()) << "nothing completes before its latency";
    // 0.4 + 0.2 = 0.6 s is past the 0.5 s request but short of 0.5 + 1.0 = 1.5 s, where the launch
    // ends; the 1.1 s run below reaches 1.7 s.
    engine.RunFor(0.2);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0], "ticket 1");
    engine.RunFor(1.1);
    EXPECT_EQ(steps, (std::vector<std::string>{"ticket 1", "launched none"}));
    EXPECT_EQ(PhoneServices::Of(engine).review().records(),
              (std::vector<std::string>{"request", "request ok ticket 1", "launch ticket 1", "launch ok"}));
}

TEST_F(DeviceReview, ARequestErrorStopsTheFlowAndALaunchErrorIsReported) {
    ReviewBehaviour b;
    b.requestError = ReviewErrorCode::StoreNotFound;
    Run(b, 2.0);
    EXPECT_EQ(steps, (std::vector<std::string>{"request error store_not_found"}));

    steps.clear();
    b.requestError = ReviewErrorCode::None;
    b.launchError = ReviewErrorCode::LaunchFailed;
    Run(b, 2.0);
    // Still ticket 1, because the failed request of the first run used up no number.
    EXPECT_EQ(steps, (std::vector<std::string>{"ticket 1", "launched launch_failed"}));
}

TEST_F(DeviceReview, ATicketTheServiceDidNotGiveOutIsRefused) {
    auto& review = PhoneServices::Of(engine).review();
    auto op = review.LaunchReviewFlow(ReviewTicket{77});
    bool notified = false;
    op->OnCompleted(
        [&](const ReviewOperation& o) { notified = o.error() == ReviewErrorCode::InvalidTicket; });
    // Even a refusal completes later and not inside the call, which leaves the caller time to
    // attach OnCompleted.
    EXPECT_FALSE(op->isDone());
    engine.RunFor(1.5);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(notified);
}

TEST(DeviceReviewConfig, ReadsTheShippedFileAndRefusesUnknownSettings) {
    std::string error;
    auto b = ReviewBehaviour::Load(std::string(SC_SOURCE_DIR) + "/resources/review_service.json", &error);
    ASSERT_TRUE(b) << error;
    EXPECT_EQ(b->requestError, ReviewErrorCode::None);
    EXPECT_GT(b->launchLatency, 0);

    b = ReviewBehaviour::Parse(R"({"request": {"latency": 0.1, "error": "request_failed"}})", &error);
    ASSERT_TRUE(b) << error;
    EXPECT_EQ(b->requestError, ReviewErrorCode::RequestFailed);
    EXPECT_DOUBLE_EQ(b->requestLatency, 0.1);

    // One misspelt key fails the whole parse, and the error names it by section and key joined
    // with a dot.
    EXPECT_FALSE(ReviewBehaviour::Parse(R"({"request": {"latncy": 0.1}})", &error));
    EXPECT_NE(error.find("request.latncy"), std::string::npos) << error;
    EXPECT_FALSE(ReviewBehaviour::Parse(R"({"launch": {"error": "sometimes"}})", &error));
    EXPECT_FALSE(ReviewBehaviour::Parse("{", &error));
}

}  // namespace
