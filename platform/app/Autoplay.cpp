#include "platform/app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/app/AutoplaySkill.h"
#include "platform/app/StateDump.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiSystem.h"

namespace engine {

namespace {

// The longest game time it waits for a page or a control before it gives up going on.
constexpr double kPatience = 10;
// How long after a click on "NextButton" or "RestartButton" it clicks again when the round has not
// come: longer than the advert gate (1.5 s) and an advert (3 s) that a click may open first.
constexpr double kRetryClick = 6;
// Floors read ahead: more than any press smashes before the player looks again.
constexpr int kFloorsAhead = 16;
// A finger down this long with nothing happening (no smash, no rest on a wall, no death) is a
// fault of the round, reported.
constexpr double kStallLimit = 3;
// The ball's line along the tower: further off it than this is a fault of the round, reported.
constexpr float kOffAxisLimit = 1e-3f;
// A round still going after this much game time is given up on: the player found no way down.
constexpr double kRoundLimit = 900;
// A waiting player reads the floors afresh this often: about once a bounce.
constexpr double kLookAgain = 0.5;
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr double kNever = std::numeric_limits<double>::infinity();

struct RoundState {
    bool valid = false;
    int level = 0, floors = 0, smashed = 0, score = 0, stars = 0;
    bool finished = false;
    std::optional<int> coins;
};

// The angle between two directions about the axis, in [0, pi].
float AngleApart(float a, float b) {
    float d = std::fmod(a - b, 2 * 3.14159265f);
    if (d < 0) d += 2 * 3.14159265f;
    return d > 3.14159265f ? 2 * 3.14159265f - d : d;
}

class Autoplayer {
public:
    Autoplayer(AppContext& ctx, bool report, AutoplaySkill skill)
        : ctx_(ctx),
          report_(report),
          rounds_(std::max(1, ctx.options.autoplayLevels)),
          skill_(std::move(skill)),
          // Its own sequence, fixed by the run's seed: the engine's generator builds the towers.
          rng_(ctx.engine.config().seed ^ 0x5EED1A7Au) {}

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
            case Phase::FindRound:
                if (Read()) Enter(Phase::Start, now);
                break;
            case Phase::Start:
                // A round to play: fresh, its ball alive.
                if (!Read() || view_.finished || view_.dead) {
                    // A click that something else took (an advert opening over the page as the
                    // finger came down) leaves the result page up: go back and click again, once
                    // a click that did take would have had its advert gate and advert.
                    if (played_ > 0 && now - since_ > kRetryClick &&
                        UiSystem::Get().FindWidget(won_ ? "NextButton" : "RestartButton")) {
                        Enter(Phase::Next, now);
                        break;
                    }
                    if (now - since_ > kPatience) GiveUp("the round did not start again");
                    break;
                }
                if (UiSystem::Get().FindWidget("PlayButton")) {
                    if (ClickControl("PlayButton")) Enter(Phase::LeaveMenu, now);
                } else if (now - since_ > 0.5) {
                    BeginRound(now);
                }
                break;
            case Phase::LeaveMenu:
                // The menu goes when play is enabled (after the button's bounce, or an advert gate).
                if (!UiSystem::Get().FindWidget("PlayButton"))
                    BeginRound(now);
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
    enum class Phase { FindRound, Start, LeaveMenu, Play, Next, Done };
    enum class Action { None, Press, Release };

    // A human's reading of one floor for the current look.
    struct Judgement {
        bool misread = false;  // its walls taken for free parts
        float error = 0;       // where it is thought to be, off by this angle
    };

    void Enter(Phase p, double now) {
        phase_ = p;
        since_ = now;
    }

    bool Read() { return ctx_.tower && ctx_.tower(kFloorsAhead, view_); }

    // ------------------------------------------------------------------ input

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

    void Hold(bool down, double now) {
        if (down == holding_) return;
        holding_ = down;
        UiSystem::Get().Queue(InputEvent::Finger(down));
        if (down) {
            pressedAt_ = now;
            smashedAtPress_ = view_.smashed;
            lastEvent_ = now;
        } else {
            releasedAt_ = lookedAt_ = now;
            tapAt_ = kNever;
            judged_.clear();  // the next look reads the floors afresh
        }
    }

    // ------------------------------------------------------------------ the human's draws

    float Draw(float lo, float hi) { return hi > lo ? rng_.Range(lo, hi) : lo; }

    float Normal(float sd) {
        if (sd <= 0) return 0;
        // Box-Muller on the player's own generator.
        const float u = std::max(rng_.value(), 1e-7f), v = rng_.value();
        return sd * std::sqrt(-2 * std::log(u)) * std::cos(2 * 3.14159265f * v);
    }

    // A human's reading of a floor: whether it takes the floor's walls for free parts, drawn once a
    // round (a wall misread stays misread until the ball is past it), and how far off it thinks
    // the floor stands, drawn afresh for every look.
    const Judgement& Judge(const TowerFloor& f) {
        auto it = judged_.find(f.index);
        if (it != judged_.end()) return it->second;
        Judgement j;
        if (skill_.human) {
            auto m = misread_.find(f.index);
            if (m == misread_.end()) m = misread_.emplace(f.index, rng_.value() < skill_.misjudge).first;
            j.misread = m->second;
            j.error = Normal(skill_.angleError);
        }
        return judged_.emplace(f.index, j).first->second;
    }

    // ------------------------------------------------------------------ reading the way down

    // Whether the player takes floor `f` for one that stops the ball when it gets there `t` seconds
    // from now: a wall under the ball's footprint then, outside fire mode.
    bool Deadly(const TowerFloor& f, float t) {
        if (view_.fire && t < view_.fireLeft - skill_.fireMargin) return false;
        bool walled = false;
        for (const TowerPart& p : f.parts) walled = walled || p.wall;
        if (!walled) return false;
        const Judgement& j = Judge(f);
        if (j.misread) return false;
        for (const TowerPart& p : f.parts) {
            if (!p.wall) continue;
            const float at = p.angle() + view_.spin * t + j.error;
            if (AngleApart(at, view_.ballAngle) < p.halfWidth + view_.ballHalfWidth + skill_.margin)
                return true;
        }
        return false;
    }

    struct Reading {
        float first = kInfinity;   // when the first floor is reached
        float deadly = kInfinity;  // when the first floor taken for deadly is reached
        bool firstDeadly = false;
    };

    // The way down as the player reads it, with the drive beginning `delay` seconds from now at the
    // ball's present height, as far as `reach` seconds from now.
    Reading ReadWay(float delay, float reach) {
        Reading r;
        const float speed = std::max(view_.speed, 1e-3f);
        for (const TowerFloor& f : view_.floors) {
            const float t = delay + std::max(0.0f, view_.ballBottom - f.top()) / speed;
            if (t > reach) break;
            if (r.first == kInfinity) r.first = t;
            if (Deadly(f, t)) {
                r.deadly = t;
                r.firstDeadly = t == r.first;
                break;
            }
        }
        return r;
    }

    // ------------------------------------------------------------------ playing

    void BeginRound(double now) {
        Enter(Phase::Play, now);
        started_ = false;
        fires_ = 0;
        wasFire_ = false;
        stallWorst_ = 0;
        offAxisWorst_ = 0;
        line_ = view_.ballPosition;
        lastSmashed_ = view_.smashed;
        judged_.clear();
        misread_.clear();
        pending_ = Action::None;
        releasedAt_ = -1e9;
        tapGap_ = 0;
    }

    void Play(double now) {
        if (!Read()) return;
        if (view_.finished || view_.dead) {
            RoundOver(now);
            return;
        }
        // A player waits while something covers the round (the advert after Play on Android): a
        // finger put down now would not reach it.
        if (!holding_ && UiSystem::Get().playAreaCovered()) return;
        if (now - since_ > kRoundLimit) {
            GiveUp("the round did not end in " + std::to_string(static_cast<int>(kRoundLimit)) + " s");
            return;
        }
        Watch(now);
        Decide(now);
    }

    // What the soak check of the balance runs reads: the ball's line along the tower, fire mode
    // and a finger down with nothing happening.
    void Watch(double now) {
        const float dx = view_.ballPosition.x - line_.x, dz = view_.ballPosition.z - line_.z;
        offAxisWorst_ = std::max(offAxisWorst_, std::sqrt(dx * dx + dz * dz));
        if (view_.fire && !wasFire_) ++fires_;
        wasFire_ = view_.fire;
        if (view_.smashed != lastSmashed_ || view_.stopped) lastEvent_ = now;
        lastSmashed_ = view_.smashed;
        if (holding_) stallWorst_ = std::max(stallWorst_, now - lastEvent_);
    }

    void Decide(double now) {
        if (skill_.style == AutoplaySkill::Style::Holds) {
            if (!holding_) Press(now);
            return;
        }
        if (skill_.style == AutoplaySkill::Style::Taps) {
            Tap(now);
            return;
        }
        // An action decided earlier comes when the player's reaction allows it.
        if (pending_ != Action::None) {
            if (now < pendingAt_) return;
            const Action a = pending_;
            pending_ = Action::None;
            if (a == Action::Press && !holding_) {
                Press(now);
                return;
            }
            if (a == Action::Release && holding_) {
                Hold(false, now);
                return;
            }
        }
        const float frame = static_cast<float>(std::max(ctx_.engine.clock().deltaTime, 1e-3));
        if (holding_) {
            if (now >= tapAt_) {
                Hold(false, now);
                return;
            }
            const float letGo =
                skill_.human ? Draw(skill_.reactMin, skill_.reactMax) + Draw(skill_.liftMin, skill_.liftMax)
                             : 0.0f;
            // Resting on a wall: the grace is short, let go.
            if (view_.stopped) {
                Plan(Action::Release, now + letGo);
                return;
            }
            // The drive covers up to a frame's physics steps before a release takes hold, and one
            // more step finds the contact: stop with that much way left.
            const float steps = std::ceil(frame / static_cast<float>(Clock::kFixedDelta) - 1e-4f);
            const float lead = (steps + 1) * static_cast<float>(Clock::kFixedDelta) + 0.01f;
            const Reading r = ReadWay(0, skill_.human ? skill_.horizon : lead);
            if (r.deadly == kInfinity) return;
            // The perfect player lets a wall that comes after a free floor stop the ball, when this
            // press has smashed nothing yet: it rests there and lets go at once.
            if (!skill_.human && !r.firstDeadly && view_.smashed == smashedAtPress_) return;
            // A human times its release to come a little before the wall, as soon as it can.
            const double aim = now + std::max(letGo, r.deadly - skill_.stopEarly) + Normal(skill_.timing);
            Plan(Action::Release, std::max({aim, now + letGo, pressedAt_ + holdFor_}));
            return;
        }
        if (now - releasedAt_ < skill_.pause) return;
        // While it waits, the player looks again every bounce.
        if (now - lookedAt_ > kLookAgain) {
            judged_.clear();
            lookedAt_ = now;
        }
        // A human presses when the way looks free for long enough to let go again before the
        // next wall (its own press and lift, and a margin), asking for less of that the longer it
        // has waited; the press lands after its reaction, which it allows for.
        const float react = skill_.human ? Draw(skill_.reactMin, skill_.reactMax) : 0.0f;
        const float delay = (skill_.human ? (skill_.reactMin + skill_.reactMax) / 2 : 0.0f) + frame;
        const float waited = static_cast<float>(now - std::max(releasedAt_, since_));
        const float needed =
            skill_.human
                ? ((skill_.holdMin + skill_.holdMax + skill_.liftMin + skill_.liftMax) / 2 + skill_.room) *
                      std::max(0.0f, 1 - waited / skill_.patience)
                : 0.0f;
        const Reading r = ReadWay(delay, delay + std::max(skill_.horizon, needed) + 0.5f);
        // Nothing standing ahead is the way to the finish ring.
        if (r.firstDeadly || r.deadly - delay < needed) return;
        holdFor_ = Draw(skill_.holdMin, skill_.holdMax);
        // A wall close below makes the press a tap: its release is planned with it, to come just
        // before the wall (or when the finger's shortest press is over), with no reaction to wait
        // for.
        tapAt_ = kNever;
        if (skill_.human && r.deadly < delay + skill_.horizon)
            tapAt_ = now + react + std::max(holdFor_, r.deadly - delay - skill_.stopEarly) +
                     Draw(skill_.liftMin, skill_.liftMax) + Normal(skill_.timing);
        Plan(Action::Press, now + react);
    }

    void Press(double now) {
        if (!started_) started_ = true, startedAt_ = now;
        Hold(true, now);
    }

    // The tapper's rhythm: a press of a finger's length, a pause, and again, blind to the tower.
    void Tap(double now) {
        if (holding_) {
            if (now - pressedAt_ >= holdFor_) {
                Hold(false, now);
                tapGap_ = Draw(skill_.gapMin, skill_.gapMax);
            }
            return;
        }
        if (now - releasedAt_ < tapGap_) return;
        holdFor_ = Draw(skill_.holdMin, skill_.holdMax);
        Press(now);
    }

    void Plan(Action a, double at) {
        pending_ = a;
        pendingAt_ = at;
        if (at <= ctx_.engine.clock().time) Decide(at);
    }

    // ------------------------------------------------------------------ between rounds

    // The round as the state dump shows it.
    RoundState Poll() const {
        RoundState s;
        auto num = [](const nlohmann::ordered_json& j, const char* k) {
            return j.contains(k) && j[k].is_number() ? j[k].get<int>() : 0;
        };
        const nlohmann::ordered_json round = ctx_.dump.Value("round"), coins = ctx_.dump.Value("coins");
        if (round.is_object()) {
            s.valid = true;
            s.level = num(round, "level");
            s.floors = num(round, "floors");
            s.smashed = num(round, "smashed");
            s.score = num(round, "score");
            s.stars = num(round, "stars");
            s.finished =
                round.contains("finished") && round["finished"].is_boolean() && round["finished"].get<bool>();
        }
        if (coins.is_number()) s.coins = coins.get<int>();
        return s;
    }

    void RoundOver(double now) {
        Hold(false, now);
        pending_ = Action::None;
        ++played_;
        won_ = view_.finished;
        const RoundState s = Poll();
        const std::string name = "round " + std::to_string(played_);
        if (report_) {
            char tail[64];
            std::snprintf(tail, sizeof tail, ", %.1f s, fire %d", started_ ? now - startedAt_ : 0.0, fires_);
            std::string line = name + ": level " + std::to_string(s.level) +
                               (won_ ? " completed \xE2\x80\x94 " + std::to_string(s.floors) + " floors"
                                     : " failed \xE2\x80\x94 " + std::to_string(s.smashed) + " of " +
                                           std::to_string(s.floors) + " floors") +
                               ", score " + std::to_string(s.score) + ", stars " + std::to_string(s.stars);
            if (s.coins) line += ", coins " + std::to_string(*s.coins);
            std::printf("%s%s\n", line.c_str(), tail);
        }
        std::vector<std::string> faults;
        if (offAxisWorst_ > kOffAxisLimit) {
            char text[96];
            std::snprintf(text, sizeof text, "the ball left its line along the tower by %.3f", offAxisWorst_);
            faults.emplace_back(text);
        }
        if (stallWorst_ > kStallLimit) {
            char text[128];
            std::snprintf(text, sizeof text,
                          "the finger stayed down %.1f s without a smash, a rest or a death", stallWorst_);
            faults.emplace_back(text);
        }
        char figures[160];
        std::snprintf(figures, sizeof figures,
                      " held at most %.2f s without a smash, a rest or a death; off its line by %.4f",
                      stallWorst_, offAxisWorst_);
        Log::Info("autoplay: " + name + figures);
        for (const std::string& f : faults) {
            Log::Warning("autoplay: " + name + ": " + f);
            if (report_) std::printf("%s: %s\n", name.c_str(), f.c_str());
        }
        if (report_) std::fflush(stdout);
        Log::Info("autoplay: " + name + (won_ ? " completed" : " failed"));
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
        Hold(false, ctx_.engine.clock().time);
        Log::Warning("autoplay: " + why + "; stopping after " + std::to_string(played_) + " of " +
                     std::to_string(rounds_) + " rounds");
        phase_ = Phase::Done;
    }

    AppContext& ctx_;
    bool report_;
    int rounds_;
    AutoplaySkill skill_;
    RandomGenerator rng_;
    TowerView view_;
    int played_ = 0;
    bool won_ = false;
    Phase phase_ = Phase::FindRound;
    double since_ = 0;
    double lastDecline_ = -1e9;
    int64_t frame_ = 0;
    int64_t lastDismiss_ = -1000;
    bool pointerUpPending_ = false;
    Vector2 pointerAt_;

    // The finger and the player's plan.
    bool holding_ = false;
    double pressedAt_ = 0, releasedAt_ = -1e9, lookedAt_ = 0;
    float holdFor_ = 0, tapGap_ = 0;
    double tapAt_ = kNever;
    int smashedAtPress_ = 0;
    Action pending_ = Action::None;
    double pendingAt_ = 0;
    std::unordered_map<int, Judgement> judged_;
    std::unordered_map<int, bool> misread_;

    // The round's figures.
    bool started_ = false;
    double startedAt_ = 0;
    int fires_ = 0;
    bool wasFire_ = false;
    int lastSmashed_ = 0;
    double lastEvent_ = 0;
    double stallWorst_ = 0;
    float offAxisWorst_ = 0;
    Vector3 line_;
};

}  // namespace

void InstallAutoplay(AppContext& ctx, bool report) {
    std::optional<AutoplaySkill> skill =
        FindAutoplaySkill(ctx.options.autoplaySkill.empty() ? "perfect" : ctx.options.autoplaySkill);
    if (!skill) skill = AutoplaySkill{};
    auto player = std::make_shared<Autoplayer>(ctx, report, std::move(*skill));
    ctx.perFrame.push_back([player](AppContext&) { player->Step(); });
    ctx.busy = [player] { return player->busy(); };
}

}  // namespace engine
