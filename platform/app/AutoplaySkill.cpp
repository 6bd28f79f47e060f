#include "platform/app/AutoplaySkill.h"

#include <array>

namespace engine {

namespace {

// The simulated humans, slowest and least careful first.
const std::array<AutoplaySkill, 3> kHumans = {{
    {.name = "novice",
     .human = true,
     .reactMin = 0.18f,
     .reactMax = 0.30f,
     .liftMin = 0.04f,
     .liftMax = 0.10f,
     .horizon = 0.32f,
     .stopEarly = 0.12f,
     .timing = 0.04f,
     .misjudge = 0.10f,
     .angleError = 0.20f,
     .holdMin = 0.12f,
     .holdMax = 0.25f,
     .pause = 0.20f,
     .room = 0.15f,
     .patience = 1.2f,
     .fireMargin = 0.5f,
     .margin = 0.05f},
    {.name = "casual",
     .human = true,
     .reactMin = 0.15f,
     .reactMax = 0.24f,
     .liftMin = 0.03f,
     .liftMax = 0.07f,
     .horizon = 0.36f,
     .stopEarly = 0.08f,
     .timing = 0.03f,
     .misjudge = 0.05f,
     .angleError = 0.12f,
     .holdMin = 0.10f,
     .holdMax = 0.20f,
     .pause = 0.16f,
     .room = 0.12f,
     .patience = 1.5f,
     .fireMargin = 0.4f,
     .margin = 0.05f},
    {.name = "expert",
     .human = true,
     .reactMin = 0.12f,
     .reactMax = 0.18f,
     .liftMin = 0.02f,
     .liftMax = 0.05f,
     .horizon = 0.40f,
     .stopEarly = 0.05f,
     .timing = 0.015f,
     .misjudge = 0.01f,
     .angleError = 0.05f,
     .holdMin = 0.07f,
     .holdMax = 0.12f,
     .pause = 0.12f,
     .room = 0.08f,
     .patience = 2.0f,
     .fireMargin = 0.3f,
     .margin = 0.04f},
}};

}  // namespace

std::optional<AutoplaySkill> FindAutoplaySkill(const std::string& name) {
    if (name == "perfect") {
        AutoplaySkill s;
        s.pause = 0.12f;  // the ball settles for 0.1 s after a release
        s.fireMargin = 0.05f;
        s.margin = 0.03f;
        return s;
    }
    for (const AutoplaySkill& s : kHumans)
        if (s.name == name) return s;
    return std::nullopt;
}

}  // namespace engine
