#pragma once
// One part of a floor's ring. Its mesh renderer carries two materials (top and sides, trim), its
// collider is a trigger while the part is free and solid once it is a wall, and its rigid body is
// held by constraints until the floor is smashed. A part may carry a star.
//
// The part decides what a contact with the ball means: the driven ball smashes the floor through a
// free part (and collects the part's star); a wall stops or kills it unless the ball is in fire
// mode; the bouncing ball's splat marker leaves a paint splat.

#include <memory>
#include <optional>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace engine {
class Transform;
}

namespace spindle {

class BallManager;
class BallMovingManager;
class FigureManager;

class FigurePartManager : public engine::ComponentT<FigurePartManager> {
public:
    engine::Ref<FigureManager> figManager;  // the part's floor
    bool isWall = false;
    engine::Ref<engine::SceneObject> starObj;     // the star placed on this part
    bool isStar = false;                          // a star was placed here
    engine::Ref<engine::SceneObject> starPrefab;  // the star template
    engine::Ref<engine::MeshRenderer> meshR;      // the renderer that takes the colours

    // Both materials of the part's renderer take `col`.
    void FigureColorSet(const engine::Color& col);
    // Makes the part a wall: solid collider, both materials `col`, then the main material replaced
    // by the one wall material all walls share (made from the first wall ever set, in its colour).
    void FigureWallSet(const engine::Color& col);
    // Copies the star template onto the part and places it by the level's figure template.
    void GenerateStar();
    bool IsWall() const { return isWall; }

    // The star's local position on a part of the named figure template; none for a template the
    // table does not know (the star then stays where the template put it).
    static std::optional<engine::Vector3> StarPosition(std::string_view templateName);
    // The shared wall material, once a wall has been made.
    static std::shared_ptr<engine::Material> SharedWallMaterial();

    // Places one paint splat from the splat marker on `other` under `parent` (see PlaceSplat):
    // coloured with the cover of `b`, or of the ball manager found on `other` or above it. A ball
    // driving down paints only when forced. `rotation` is Euler angles in radians; `bm` is not
    // used. Returns the splat, or nullptr when none was placed.
    static engine::SceneObject* FigureInqMaker(engine::SceneObject* other, engine::Transform* parent,
                                               BallMovingManager* bm, BallManager* b,
                                               const engine::Vector3& rotation, bool forceCreate);

    // The star has been collected.
    bool starCollected() const { return isStarCount; }

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    engine::MeshRenderer* Renderer() const;

    bool isStarCount = false;  // the star has been collected

    static inline std::shared_ptr<engine::Material> matWall;
};

}  // namespace spindle
