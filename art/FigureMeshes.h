#pragma once
// The procedural meshes of the tower: ring segments (one part of a floor) with a profile of their
// own per figure template, the star that sits on a part, the finish ring and the central pipe.
//
// A ring segment is modelled as the part objects expect: in hundredths of a unit (a part object has
// a scale of 50), local z DOWN with the top surface at z = 0 and the body toward +z (below it), and
// local y running out along the segment's middle, so the segment is an annular sector centred on +y.
// (A part object turned by Euler(+90, 0, 0) then stands with its top up, and a splat under it with
// no turn of its own projects along its +z straight down onto that top.) Its
// cross-section (the profile, in the radius-height plane) is swept along the arc; the features of a
// profile make each template look its own: rounded or bevelled edges, a dome, grooves, a step, a
// lip, a slope, a taper, facets, and waves, scallops or a twist along the arc. Sub-mesh 0 is the top
// and the sides, sub-mesh 1 the underside and the end faces (the trim).

#include <memory>
#include <string>

#include "platform/physics/CollisionMesh.h"
#include "platform/render/Mesh.h"

namespace spindle {

struct RingProfile {
    // The annulus, in mesh units (hundredths of a world unit).
    float innerRadius = 0.0065f;
    // Where the drawn ring meets the central pipe, when that lies inside innerRadius (0: at
    // innerRadius). The collider keeps to innerRadius: the ball plays on the outer part of the ring
    // only, and a slimmer pipe is a matter of looks.
    float hubRadius = 0;
    float outerRadius = 0.0195f;
    float thickness = 0.002f;
    // Angle left free between neighbouring parts, degrees.
    float gapDegrees = 2.0f;

    // Edges of the top: a 45-degree chamfer, or a quarter round (the larger wins), inner and outer.
    float bevel = 0;
    float round = 0;
    // A small chamfer on the underside edges.
    float bottomBevel = 0.0002f;
    // The outer underside rises to thickness x taper (1: a plain slab).
    float taper = 1;

    // The top surface across the radius: "flat", "dome" (bulges up by `height`), "notch" (a V
    // groove `height` deep), "grooves" (two U grooves), "step" (the inner half raised by `height`),
    // "lip" (a raised rim on the outer edge), "ridge" (a raised rib along the middle), "slope" (falls
    // by `height` towards the outside).
    std::string top = "flat";
    float height = 0;

    // Along the arc: the top waves up and down `wave` (waveCount whole waves), the outer edge swells
    // `scallop` outward in scallopCount arches, or the top ramps by `twist` from one end to the other.
    float wave = 0;
    int waveCount = 2;
    float scallop = 0;
    int scallopCount = 3;
    float twist = 0;

    // Steps along the arc (0: chosen from the arc's width) and flat shading for a cut-gem look.
    int arcSteps = 0;
    bool faceted = false;
    // Steps of each rounded edge across the profile.
    int cornerSteps = 3;
};

struct PartMeshes {
    std::shared_ptr<engine::Mesh> render;  // two sub-meshes, normals, texture coordinates
    engine::CollisionMeshPtr collision;    // the sector as a plain slab, for a convex hull
    std::shared_ptr<engine::Mesh> far;     // a coarser `render`, to draw from afar (same sub-meshes)
};

// One part of a ring of `partCount` parts (360 / partCount degrees minus the gap).
PartMeshes MakeRingSegment(const RingProfile& profile, int partCount, const std::string& name);

// A puffy five-pointed star lying flat, `radius` across to its tips (mesh units), standing on its
// origin. Its vertices are pre-turned by the inverse of `worldTurn`, so an object given that world
// rotation shows it flat and face up.
std::shared_ptr<engine::Mesh> MakeStarMesh(float radius, const engine::Vector3& worldTurnEuler);

// The finish ring, with y up and its top at the origin, in the units of the sizes given: the body (one
// sub-mesh), and the top plate (sub-mesh 0 takes the finish colour; with `checker`, sub-mesh 1 holds every
// other sector for a chequered finish line).
std::shared_ptr<engine::Mesh> MakeFinishBody(float innerRadius, float outerRadius, float thickness);
std::shared_ptr<engine::Mesh> MakeFinishTop(float innerRadius, float outerRadius, float thickness,
                                            bool checker);
// The finish ring's reward: a crown round the pipe, a band of `band` height rising to eight points of
// `peak` height on a circle of `radius`, shown from both faces, y up.
std::shared_ptr<engine::Mesh> MakeCrownMesh(float radius, float band, float peak);
// A closed upright cylinder for colliders: radius, from y = bottom to y = top.
engine::CollisionMeshPtr MakeDiscCollision(float radius, float bottom, float top, const std::string& name);

// A cylinder of `radius` and height 2 around its centre.
std::shared_ptr<engine::Mesh> MakePipe(float radius, int segments);

}  // namespace spindle
