#include "platform/app/Autoplay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/app/StateDump.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiSystem.h"

namespace engine {

namespace {

// How often (frames) the round's published state is read while a round is played.
constexpr int kPollFrames = 12;
// The longest game time it waits for a page or a control before it gives up going on.
constexpr double kPatience = 10;
// Rays reach this far below the ball's centre: a little over the highest bounce.
constexpr float kRayReach = 2.0f;
// Let go when a wall's top is nearer than this below the ball's collider: the ball then stops
// before it, whatever the frame and physics steps do in between.
constexpr float kWallGap = 0.34f;

// What a ray meets first under the ball.
enum class Below { Nothing, Free, Wall, Landing };

struct RoundState {
    bool valid = false;
    int level = 0, floors = 0, smashed = 0, score = 0, stars = 0;
    bool finished = false, dead = false;
    std::optional<int> coins;
};

class Autoplayer {
public:
    Autoplayer(AppContext& ctx, bool report)
        : ctx_(ctx), report_(report), rounds_(std::max(1, ctx.options.autoplayLevels)) {}

    bool busy() const { return phase_ != Phase::Done; }

    void Step() {
        if (phase_ == Phase::Done) return;
        Engine& e = ctx_.engine;
        ++frame_;
        if (pointerUpPending_) {
            UiSystem::Get().Queue(InputEvent::Pointer(InputEvent::Type::PointerUp, pointerAt_));
            pointerUpPending_ = false;
        }
        const double now = e.clock().time;
        switch (phase_) {
            case Phase::FindBall:
                if (FindBall()) Enter(Phase::Start, now);
                break;
            case Phase::Start: {
                const RoundState s = Poll();
                // A round to play: fresh, its ball alive.
                if (s.valid && (s.finished || s.dead)) {
                    if (now - since_ > kPatience) GiveUp("the round did not start again");
                    break;
                }
                if (UiSystem::Get().FindWidget("PlayButton")) {
                    if (ClickControl("PlayButton")) Enter(Phase::LeaveMenu, now);
                } else if (now - since_ > 0.5) {
                    Enter(Phase::Play, now);
                }
                break;
            }
            case Phase::LeaveMenu:
                // The menu goes when play is enabled (after the button's bounce, or an advert gate).
                if (!UiSystem::Get().FindWidget("PlayButton"))
                    Enter(Phase::Play, now);
                else if (now - since_ > kPatience)
                    GiveUp("the menu stays up");
                break;
            case Phase::Play:
                Play(now);
                break;
            case Phase::Next:
                GoOn(now);
                break;
            case Phase::Done:
                break;
        }
    }

private:
    enum class Phase { FindBall, Start, LeaveMenu, Play, Next, Done };

    void Enter(Phase p, double now) {
        phase_ = p;
        since_ = now;
    }

    bool FindBall() {
        if (ball_ && body_ && collider_) return true;
        ball_ = ctx_.engine.FindObject("Ball");
        SceneObject* b = ball_.get();
        if (!b) return false;
        body_ = b->GetComponent<Rigidbody>();
        collider_ = b->GetComponent<SphereCollider>();
        return body_ && collider_;
    }

    // Clicks the named control when a press at its centre reaches it. When something covers it (a
    // panel shown over the page), the covering panel's close control is clicked instead, and false
    // is returned: the control is still to be clicked.
    bool ClickControl(const char* name) {
        UiSystem& ui = UiSystem::Get();
        auto w = ui.FindWidget(name);
        if (!w) return false;
        const Vector2 at = w->canvasRect.center();
        SceneObject* hit = ui.Raycast(at);
        if (hit && (hit == w->object || hit->IsChildOf(w->object))) {
            if (!pointerUpPending_) Click(at);
            return true;
        }
        if (frame_ - lastDismiss_ < 30) return false;
        for (const char* closer : {"CloseButton", "NoThanksButton", "OkButton"}) {
            auto c = ui.FindWidget(closer);
            if (!c) continue;
            SceneObject* top = ui.Raycast(c->canvasRect.center());
            if (top && (top == c->object || top->IsChildOf(c->object))) {
                lastDismiss_ = frame_;
                Click(c->canvasRect.center());
                break;
            }
        }
        return false;
    }

    void Click(Vector2 at) {
        pointerAt_ = at;
        UiSystem::Get().Queue(InputEvent::Pointer(InputEvent::Type::PointerDown, at));
        pointerUpPending_ = true;
    }

    void Hold(bool down) {
        if (down == holding_) return;
        holding_ = down;
        UiSystem::Get().Queue(InputEvent::Finger(down));
    }

    // The round as the state dump shows it.
    RoundState Poll() const {
        RoundState s;
        auto num = [](const nlohmann::ordered_json& j, const char* k) {
            return j.contains(k) && j[k].is_number() ? j[k].get<int>() : 0;
        };
        auto flag = [](const nlohmann::ordered_json& j, const char* k) {
            return j.contains(k) && j[k].is_boolean() && j[k].get<bool>();
        };
        const nlohmann::ordered_json round = ctx_.dump.Value("round"), ball = ctx_.dump.Value("ball"),
                                     coins = ctx_.dump.Value("coins");
        if (round.is_object()) {
            const nlohmann::ordered_json& r = round;
            s.valid = true;
            s.level = num(r, "level");
            s.floors = num(r, "floors");
            s.smashed = num(r, "smashed");
            s.score = num(r, "score");
            s.stars = num(r, "stars");
            s.finished = flag(r, "finished");
        }
        if (ball.is_object()) s.dead = flag(ball, "dead");
        if (coins.is_number()) s.coins = coins.get<int>();
        return s;
    }

    // A result page is up. The pages are looked up once (they exist, hidden, from the scene's start)
    // and again only when their scene has gone.
    bool ResultShown() {
        for (auto& [name, page] :
             {std::pair<const char*, Ref<SceneObject>*>{"GameWin", &winPage_}, {"GameOver", &overPage_}}) {
            if (!*page && frame_ % kPollFrames == 0) *page = ctx_.engine.FindObject(name, true);
            if (SceneObject* o = page->get(); o && o->activeInHierarchy()) return true;
        }
        return false;
    }

    // What the ray from `origin` meets first, and how far down.
    Below Look(const Vector3& origin, float reach, float& distance) const {
        ctx_.engine.System<PhysicsWorld>().RaycastAll(origin, Vector3::down(), reach, Physics::kAllLayers,
                                                      true, hits_);
        for (const RaycastHit& h : hits_) {
            if (!h.collider || h.rigidbody() == body_.get()) continue;  // the ball's own colliders
            distance = h.distance;
            if (h.collider->isTrigger()) return Below::Free;
            return h.rigidbody() ? Below::Wall : Below::Landing;
        }
        return Below::Nothing;
    }

    void Play(double now) {
        if (!FindBall()) return;
        // The ball's state, a few times a second and whenever the ball stands still.
        const float y = ball_->transform().position().y;
        stillFrames_ = std::fabs(y - lastY_) < 1e-6f ? stillFrames_ + 1 : 0;
        lastY_ = y;
        if (frame_ % kPollFrames == 0 || stillFrames_ == 3 || ResultShown()) {
            const RoundState s = Poll();
            if (s.valid) last_ = s;
            if (s.valid && (s.finished || s.dead)) {
                RoundOver(s, now);
                return;
            }
        }

        // The footprint of the ball's collider: its centre and four points near its rim.
        const Transform& t = collider_->transform();
        const Vector3 centre = t.TransformPoint(collider_->center());
        const Vector3 s = t.lossyScale();
        const float radius = collider_->radius() * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        const float r = radius * 0.9f;
        const std::array<Vector3, 5> samples{centre, centre + Vector3(r, 0, 0), centre + Vector3(-r, 0, 0),
                                             centre + Vector3(0, 0, r), centre + Vector3(0, 0, -r)};
        // In fire mode the ball's collider is a trigger: walls smash like free parts, and there is
        // nothing to look for.
        const bool fire = collider_->isTrigger();
        heldFrames_ = holding_ ? heldFrames_ + 1 : 0;
        if (fire) {
            Hold(true);
            return;
        }
        // The rays are most of the player's cost. Held, only a wall near under the ball matters, so
        // they reach just past the gap; let go, they reach past the highest bounce, every third
        // frame (the tower turns a hundredth of a radian in between, and the press that follows is
        // watched frame by frame).
        if (!holding_ && frame_ % 3 != 0) return;
        const float reach = holding_ ? radius + kWallGap + 0.05f : kRayReach;
        bool blocked = false, wallNear = false;
        for (const Vector3& o : samples) {
            float d = 0;
            const Below b = Look(o, reach, d);
            if (b == Below::Wall) {
                blocked = true;
                if (d - radius < kWallGap) wallNear = true;
            }
        }
        // Held, yet the ball has not moved: it rests on something (a wall when fire mode ended
        // inside one); let go before the grace runs out.
        const bool resting = heldFrames_ > 3 && stillFrames_ >= 3;
        if (holding_)
            Hold(!(wallNear || resting));
        else
            Hold(!blocked);
    }

    void RoundOver(const RoundState& s, double now) {
        Hold(false);
        ++played_;
        won_ = s.finished;
        if (report_) {
            std::string line = "round " + std::to_string(played_) + ": level " + std::to_string(s.level) +
                               (s.finished ? " completed \xE2\x80\x94 " + std::to_string(s.floors) + " floors"
                                           : " failed \xE2\x80\x94 " + std::to_string(s.smashed) + " of " +
                                                 std::to_string(s.floors) + " floors") +
                               ", score " + std::to_string(s.score) + ", stars " + std::to_string(s.stars);
            if (s.coins) line += ", coins " + std::to_string(*s.coins);
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        }
        Log::Info("autoplay: round " + std::to_string(played_) + (s.finished ? " completed" : " failed"));
        if (played_ >= rounds_) {
            Enter(Phase::Done, now);
            return;
        }
        Enter(Phase::Next, now);
    }

    void GoOn(double now) {
        // After a crash the game-over page may first offer a continue: decline it.
        UiSystem& ui = UiSystem::Get();
        const char* next = won_ ? "NextButton" : "RestartButton";
        if (ui.FindWidget(next)) {
            if (now - since_ < 0.3) return;  // let the page settle in first
            if (ClickControl(next)) Enter(Phase::Start, now);
            return;
        }
        if (!won_)
            if (ui.FindWidget("NoThanksButton") && now - lastDecline_ > 1) {
                lastDecline_ = now;
                ClickControl("NoThanksButton");
                return;
            }
        if (now - since_ > kPatience)
            GiveUp(std::string("no ") + (won_ ? "NextButton" : "RestartButton") + " to go on");
    }

    void GiveUp(const std::string& why) {
        Hold(false);
        Log::Warning("autoplay: " + why + "; stopping after " + std::to_string(played_) + " of " +
                     std::to_string(rounds_) + " rounds");
        phase_ = Phase::Done;
    }

    AppContext& ctx_;
    bool report_;
    int rounds_;
    int played_ = 0;
    bool won_ = false;
    Phase phase_ = Phase::FindBall;
    double since_ = 0;
    double lastDecline_ = -1e9;
    int64_t frame_ = 0;
    int64_t lastDismiss_ = -1000;
    bool holding_ = false;
    bool pointerUpPending_ = false;
    Vector2 pointerAt_;
    float lastY_ = 0;
    int stillFrames_ = 0;
    int heldFrames_ = 0;
    Ref<SceneObject> winPage_, overPage_;
    RoundState last_;
    Ref<SceneObject> ball_;
    Ref<Rigidbody> body_;
    Ref<SphereCollider> collider_;
    mutable std::vector<RaycastHit> hits_;
};

}  // namespace

void InstallAutoplay(AppContext& ctx, bool report) {
    auto player = std::make_shared<Autoplayer>(ctx, report);
    ctx.perFrame.push_back([player](AppContext&) { player->Step(); });
    ctx.busy = [player] { return player->busy(); };
}

}  // namespace engine
