#pragma once
// The store's in-app review service, simulated: a client asks for a review flow (an asynchronous
// operation that completes later on the main thread with a ticket or an error) and then launches the
// flow with that ticket (another operation). Whether each step succeeds, and how long it takes, is
// set by resources/review_service.json or by tests. A launch with a ticket this service did not give
// out fails. The operations are read on the main thread; a timed sequence waits for one with
// `co_await op->Wait();`.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/device/RealTimeTimers.h"

namespace engine {

enum class ReviewErrorCode { None, StoreNotFound, RequestFailed, LaunchFailed, InvalidTicket };
const char* ReviewErrorName(ReviewErrorCode code);  // "none", "store_not_found", ...
std::optional<ReviewErrorCode> ReviewErrorFromName(const std::string& name);

// What the service gives back for a successful request; handed to the launch.
struct ReviewTicket {
    uint64_t id = 0;
};

class ReviewOperation : public std::enable_shared_from_this<ReviewOperation> {
public:
    bool isDone() const { return done_; }
    ReviewErrorCode error() const { return error_; }
    // The ticket of a successful request (none for launches and failures).
    const std::optional<ReviewTicket>& ticket() const { return ticket_; }
    // For a timed sequence: resumes in the first frame after the operation has completed.
    WaitUntil Wait() const;
    // Called on the main thread when the operation completes (at once when it already has).
    void OnCompleted(std::function<void(const ReviewOperation&)> fn);

private:
    friend class ReviewService;
    void Complete(ReviewErrorCode error, std::optional<ReviewTicket> ticket);
    bool done_ = false;
    ReviewErrorCode error_ = ReviewErrorCode::None;
    std::optional<ReviewTicket> ticket_;
    std::vector<std::function<void(const ReviewOperation&)>> onCompleted_;
};

struct ReviewBehaviour {
    double requestLatency = 0.3;  // seconds of real time
    ReviewErrorCode requestError = ReviewErrorCode::None;
    double launchLatency = 1.0;
    ReviewErrorCode launchError = ReviewErrorCode::None;

    // {"request": {"latency": 0.3, "error": "none"}, "launch": {...}}; unknown keys are errors.
    static std::optional<ReviewBehaviour> Parse(const std::string& json, std::string* error);
    static std::optional<ReviewBehaviour> Load(const std::string& path, std::string* error);
};

class ReviewService {
public:
    explicit ReviewService(RealTimeTimers& timers);

    std::shared_ptr<ReviewOperation> RequestReviewFlow();
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewTicket& ticket);

    void SetBehaviour(const ReviewBehaviour& b);
    ReviewBehaviour behaviour() const;
    // "request", "request ok ticket 1", "launch ticket 1", "launch ok" ... in order.
    std::vector<std::string> records() const;

private:
    void Record(std::string line);
    RealTimeTimers& timers_;
    mutable std::mutex mutex_;
    ReviewBehaviour behaviour_;
    std::vector<uint64_t> issued_;
    uint64_t nextTicket_ = 1;
    std::vector<std::string> records_;
};

// The game's client of the running engine's review service (main thread).
class ReviewClient {
public:
    std::shared_ptr<ReviewOperation> RequestReviewFlow();
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewTicket& ticket);
};

}  // namespace engine
