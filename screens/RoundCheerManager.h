#pragma once
// The in-game display's cheering, drawn over the round and taking no presses: a "+1" (or "+2" in
// fire mode) that pops up at the ball for every point scored, praise on a long run of floors
// smashed in one press, a "FIRE!" call-out when fire mode begins, and a warm tint at the screen's
// edges while it lasts. It only watches the round: the score, the press and the fire meter; once
// a result page covers the round it falls quiet.

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace spindle {

class RoundCheerManager : public engine::ComponentT<RoundCheerManager> {
public:
    std::vector<engine::Ref<engine::Text>> pops;  // the score pops, used in turn
    engine::Ref<engine::Text> praise;
    engine::Ref<engine::Text> fireCall;
    engine::Ref<engine::Image> warmTint;  // over the whole screen, clear in the middle
    // The score's plate and label: they step back while a result page covers the round, whose card
    // stands where the score was.
    engine::Ref<engine::SceneObject> scorePlate;
    engine::Ref<engine::Text> scoreLabel;
    // Floors in one press that earn each word of praise, in order.
    std::vector<std::pair<int, std::string>> praises{{6, "GREAT!"}, {12, "AMAZING!"}, {20, "UNSTOPPABLE!"}};
    float popSeconds = 0.7f;
    float popRise = 190;   // canvas units a pop rises over its life
    float popDrift = 220;  // ... and at most drifts aside
    float praiseSeconds = 1.1f;
    float fireSeconds = 1.0f;
    float tintAlpha = 0.34f;

    void Update() override;

private:
    struct Pop {
        float age = -1;  // seconds up; -1 when free
        engine::Vector2 at;
        float side = 0;  // its drift, -1 (left) to 1 (right)
    };
    void StartPop(int points);
    // Takes every pop, praise and call off the screen.
    void Quiet();
    // A label scaled from `from` to 1 with a little overshoot over `grow` seconds, then held, then
    // faded over the last `fade` seconds of `life`.
    static void Animate(engine::Text& label, float age, float life, float from, float grow, float fade);

    std::vector<Pop> live_;
    size_t nextPop_ = 0;
    int lastScore_ = -1;
    int lastSmashed_ = 0;
    int run_ = 0;         // floors smashed in the current press
    size_t praised_ = 0;  // words of praise given in it
    float praiseAge_ = -1, fireAge_ = -1;
    bool wasFire_ = false;
    float tint_ = 0;
};

}  // namespace spindle
