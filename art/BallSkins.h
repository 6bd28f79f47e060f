#pragma once
// The ball's looks, painted in code: the skins (a sphere of diameter 1 with a picture of its own,
// mapped by longitude and latitude like the engine's sphere primitive), and the pieces a ball
// shatters into, cut from the same sphere so a skinned ball breaks into pieces of its own picture.

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace spindle {

struct BallSkin {
    std::string name;
    std::shared_ptr<engine::Material> material;  // lit, the skin's picture as its main texture
    // Something the skin wears beside its sphere (the planet's ring), or none.
    std::shared_ptr<engine::Mesh> extraMesh;
    std::shared_ptr<engine::Material> extraMaterial;
};

// The skins in shop order (skin 1 first): candy stripes, beach ball, eight-ball, chrome, football,
// ringed planet, watermelon, basketball, tennis ball, earth, lava.
std::vector<BallSkin> MakeBallSkins();

// A sphere of diameter 1 around its origin, finer than the primitive, for the plain ball and skins.
std::shared_ptr<engine::Mesh> MakeBallSphere();

// The shattered ball: `count` closed pieces (wedges of the unit-diameter sphere, split by longitude
// into `count / 2` slices and at the equator), each modelled around its own centre; `centres`
// receives where each piece's centre sits in the sphere.
std::vector<std::shared_ptr<engine::Mesh>> MakeBallPieces(int count, std::vector<engine::Vector3>& centres);

}  // namespace spindle
