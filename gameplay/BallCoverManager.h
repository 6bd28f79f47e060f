#pragma once
// The visible cover of the ball: the sphere of the selected skin, the trail, the cover's colour (the
// level's ball colour unless the cover keeps its own) and the shattered pieces made at a death.

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace spindle {

class BallCoverManager : public engine::ComponentT<BallCoverManager> {
public:
    engine::Ref<engine::SceneObject> partObject;  // template of the shattered pieces
    engine::Ref<engine::SceneObject> sphereObj;   // the visible sphere (set by the skin selection)
    engine::Ref<engine::SceneObject> trailObj;    // the trail
    bool isCusColor = false;                      // keeps its own colour instead of the level's
    engine::Color color = engine::Color::white();
    std::shared_ptr<engine::Mesh> meshOfBall;               // set by the skin selection; not read
    std::vector<std::shared_ptr<engine::Material>> ballsMaterial;  // each skin's pieces, skin 1 first

    // Back to a living ball: the pieces of the last death are removed.
    void Reset();
    // The level's colour (unless isCusColor), always at alpha 0.8; the trail starts with it.
    void ColorSetting(const engine::Color& col);
    void TrailSetting(bool start);
    const engine::Color& ColorGiven() const { return color; }
    // The shatter: the sphere goes and the pieces fly apart.
    void ballKiller();
    // The bounce reaction: a random spin of the sphere.
    virtual void ballJumping();

    // The pieces made at the last death, while they exist.
    engine::SceneObject* pieces() const { return objOfPart.get(); }

private:
    engine::Ref<engine::SceneObject> objOfPart;
};

}  // namespace spindle
