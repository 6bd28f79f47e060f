#include "gameplay/RotationPartManage.h"

#include "platform/core/Clock.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

namespace spindle {

void RotationPartManage::Update() {
    // Taken in double and wrapped, so the angle stays exact however long the game runs.
    double degrees = std::fmod(engine::Time::timeAsDouble() * speed * engine::Mathf::Rad2Deg, 360.0);
    transform().SetRotation(engine::Quaternion::Euler(0, static_cast<float>(degrees), 0));
}

}  // namespace spindle
