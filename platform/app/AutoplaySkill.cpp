#include "platform/app/AutoplaySkill.h"

namespace engine {

std::optional<AutoplaySkill> FindAutoplaySkill(const std::string& name) {
    AutoplaySkill s;
    s.name = name;
    if (name == "perfect") {
        s.pause = 0.12f;  // the ball settles for 0.1 s after a release
        s.fireMargin = 0.05f;
        s.margin = 0.03f;
        return s;
    }
    s.human = true;
    if (name == "novice") {
        s.reactMin = 0.18f, s.reactMax = 0.30f;
        s.liftMin = 0.04f, s.liftMax = 0.10f;
        s.horizon = 0.32f;
        s.stopEarly = 0.12f, s.timing = 0.04f;
        s.misjudge = 0.10f;
        s.angleError = 0.20f;
        s.holdMin = 0.12f, s.holdMax = 0.25f;
        s.pause = 0.20f;
        s.room = 0.15f, s.patience = 1.2f;
        s.fireMargin = 0.5f;
        s.margin = 0.05f;
        return s;
    }
    if (name == "casual") {
        s.reactMin = 0.15f, s.reactMax = 0.24f;
        s.liftMin = 0.03f, s.liftMax = 0.07f;
        s.horizon = 0.36f;
        s.stopEarly = 0.08f, s.timing = 0.03f;
        s.misjudge = 0.05f;
        s.angleError = 0.12f;
        s.holdMin = 0.10f, s.holdMax = 0.20f;
        s.pause = 0.16f;
        s.room = 0.12f, s.patience = 1.5f;
        s.fireMargin = 0.4f;
        s.margin = 0.05f;
        return s;
    }
    if (name == "expert") {
        s.reactMin = 0.12f, s.reactMax = 0.18f;
        s.liftMin = 0.02f, s.liftMax = 0.05f;
        s.horizon = 0.40f;
        s.stopEarly = 0.05f, s.timing = 0.015f;
        s.misjudge = 0.01f;
        s.angleError = 0.05f;
        s.holdMin = 0.07f, s.holdMax = 0.12f;
        s.pause = 0.12f;
        s.room = 0.08f, s.patience = 2.0f;
        s.fireMargin = 0.3f;
        s.margin = 0.04f;
        return s;
    }
    return std::nullopt;
}

}  // namespace engine
