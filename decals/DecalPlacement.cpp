#include "decals/DecalPlacement.h"

#include "decals/DecalDotManager.h"
#include "decals/Decel.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

namespace spindle {

engine::SceneObject* PlaceSplat(engine::SceneObject* other, engine::Transform* parent, bool ballDrivingDown,
                                std::optional<engine::Color> ballCoverColour, const engine::Vector3& rotation,
                                bool forceCreate) {
    Decel* marker = other ? other->GetComponent<Decel>() : nullptr;
    if (!marker) return nullptr;
    // A ball driving down smashes what it meets; only a forced placement (a wall) paints then.
    if (!forceCreate && ballDrivingDown) return nullptr;
    engine::SceneObject* templ = marker->decelObj.get();
    if (!templ) return nullptr;

    engine::SceneObject* splat = engine::Instantiate(*templ, parent ? &parent->sceneObject() : nullptr);
    splat->transform().SetPosition(marker->transform().position());
    const float s = engine::Random::Range(0.004f, 0.0074f);
    splat->transform().SetLocalScale({s, s, s});
    // Radians, not degrees: in effect any turn about the splat's own z axis.
    const float r = engine::Random::Range(0.0f, 300.0f);
    using engine::Mathf::Rad2Deg;
    splat->transform().SetLocalRotation(
        engine::Quaternion::Euler(rotation.x * Rad2Deg, rotation.y * Rad2Deg, (rotation.z + r) * Rad2Deg));

    if (ballCoverColour)
        if (auto* dot = splat->GetComponent<DecalDotManager>()) dot->DecalDotBuild(*ballCoverColour);
    return splat;
}

}  // namespace spindle
