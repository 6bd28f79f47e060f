/*
 * Simulates a store's review flow with timers in place of a real store. A request or a launch
 * creates an operation, copies the configured behaviour, adds a record line and schedules a
 * callback; the caller gets the operation back, and the callback completes it and runs its
 * listeners. A successful request issues a numbered ticket, and a launch must present one of those
 * numbers. One mutex guards the behaviour, the tickets and the records; the operations themselves
 * have no lock.
 */
#include "platform/services/ReviewService.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/services/PhoneServices.h"

namespace engine {

namespace {
// Read in both directions, so a settings file and a record use the same names. A code added to the
// enum needs a row here, or it is reported as "none" and no name leads to it.
constexpr std::pair<ReviewErrorCode, const char*> kNames[] = {
    {ReviewErrorCode::None, "none"},
    {ReviewErrorCode::StoreNotFound, "store_not_found"},
    {ReviewErrorCode::RequestFailed, "request_failed"},
    {ReviewErrorCode::LaunchFailed, "launch_failed"},
    {ReviewErrorCode::InvalidTicket, "invalid_ticket"},
};
}  // namespace

const char* ReviewErrorName(ReviewErrorCode code) {
    for (auto& [c, n] : kNames)
        if (c == code) return n;
    return "none";
}

std::optional<ReviewErrorCode> ReviewErrorFromName(const std::string& name) {
    for (auto& [c, n] : kNames)
        if (name == n) return c;
    return std::nullopt;
}

WaitUntil ReviewOperation::Wait() const {
    // The predicate keeps the operation alive while the sequence waits on it.
    auto self = shared_from_this();
    return WaitUntil{[self] { return self->done_; }};
}

void ReviewOperation::OnCompleted(std::function<void(const ReviewOperation&)> fn) {
    if (done_)
        fn(*this);
    else
        onCompleted_.push_back(std::move(fn));
}

void ReviewOperation::Complete(ReviewErrorCode error, std::optional<ReviewTicket> ticket) {
    // The state is set before the listeners run, so they read the final error and ticket.
    done_ = true;
    error_ = error;
    ticket_ = ticket;
    // Moving the list out frees the listeners on return, so one that holds a shared_ptr to this
    // operation does not keep it alive for good. A listener added during the loop runs at once,
    // because done_ is already set.
    auto listeners = std::move(onCompleted_);
    onCompleted_.clear();
    for (auto& fn : listeners) fn(*this);
}

ReviewService::ReviewService(RealTimeTimers& timers) : timers_(timers) {}

void ReviewService::SetBehaviour(const ReviewBehaviour& b) {
    std::lock_guard lock(mutex_);
    behaviour_ = b;
}

ReviewBehaviour ReviewService::behaviour() const {
    std::lock_guard lock(mutex_);
    return behaviour_;
}

// Takes the non-recursive mutex itself, so a caller must have released it first.
void ReviewService::Record(std::string line) {
    std::lock_guard lock(mutex_);
    records_.push_back(std::move(line));
}

std::vector<std::string> ReviewService::records() const {
    std::lock_guard lock(mutex_);
    return records_;
}

std::shared_ptr<ReviewOperation> ReviewService::RequestReviewFlow() {
    auto op = std::make_shared<ReviewOperation>();
    // A copy taken now: a later SetBehaviour affects only operations started after it.
    ReviewBehaviour b = behaviour();
    Record("request");
    timers_.Schedule(b.requestLatency, [this, op, b] {
        if (b.requestError != ReviewErrorCode::None) {
            Record(std::string("request failed ") + ReviewErrorName(b.requestError));
            Log::Info(std::string("review: the review flow request failed (") +
                      ReviewErrorName(b.requestError) + ")");
            op->Complete(b.requestError, std::nullopt);
            return;
        }
        ReviewTicket t;
        {
            // Numbers are taken on success, when the latency has passed, so a failed request uses
            // none up.
            std::lock_guard lock(mutex_);
            t.id = nextTicket_++;
            issued_.push_back(t.id);
        }
        Record("request ok ticket " + std::to_string(t.id));
        op->Complete(ReviewErrorCode::None, t);
    });
    return op;
}

std::shared_ptr<ReviewOperation> ReviewService::LaunchReviewFlow(const ReviewTicket& ticket) {
    auto op = std::make_shared<ReviewOperation>();
    ReviewBehaviour b = behaviour();
    Record("launch ticket " + std::to_string(ticket.id));
    bool known;
    {
        // Issued numbers are not removed, so one ticket can be launched more than once.
        std::lock_guard lock(mutex_);
        known = std::find(issued_.begin(), issued_.end(), ticket.id) != issued_.end();
    }
    // With only ticket 1 issued, launching 2 gives InvalidTicket whatever launchError says, and
    // still after the launch latency.
    ReviewErrorCode error = !known ? ReviewErrorCode::InvalidTicket : b.launchError;
    timers_.Schedule(b.launchLatency, [this, op, error] {
        if (error != ReviewErrorCode::None) {
            Record(std::string("launch failed ") + ReviewErrorName(error));
            Log::Info(std::string("review: the review flow did not launch (") + ReviewErrorName(error) + ")");
        } else {
            Record("launch ok");
            Log::Info("review: the store's review card was shown");
        }
        op->Complete(error, std::nullopt);
    });
    return op;
}

std::shared_ptr<ReviewOperation> ReviewClient::RequestReviewFlow() {
    return PhoneServices::Current().review().RequestReviewFlow();
}

std::shared_ptr<ReviewOperation> ReviewClient::LaunchReviewFlow(const ReviewTicket& ticket) {
    return PhoneServices::Current().review().LaunchReviewFlow(ticket);
}

}  // namespace engine
