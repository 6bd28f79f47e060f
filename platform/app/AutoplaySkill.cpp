#include "platform/app/AutoplaySkill.h"

#include <array>

namespace engine {

namespace {

// The simulated humans: the three who read the tower, slowest and least careful first, then the two
// who do not.
const std::array<AutoplaySkill, 5> kHumans = {{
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
    // Puts a finger down as soon as the round is in play and keeps it there.
    {.name = "holder", .style = AutoplaySkill::Style::Holds, .human = true},
    // Presses of a finger's length, about two and a half a second, wherever the walls are.
    {.name = "tapper",
     .style = AutoplaySkill::Style::Taps,
     .human = true,
     .holdMin = 0.10f,
     .holdMax = 0.15f,
     .gapMin = 0.22f,
     .gapMax = 0.30f},
}};

}  // namespace

const std::vector<std::string>& AutoplaySkillNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out{"perfect"};
        for (const AutoplaySkill& s : kHumans) out.push_back(s.name);
        return out;
    }();
    return names;
}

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
