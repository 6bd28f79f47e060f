#pragma once
// The scene's lighting: ambient colour, one directional light, and a soft rim light that rounds
// off silhouettes (the bright, toy-like look of the game). Each engine keeps its own; the static
// accessor reads the running engine's.

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace engine {

struct RenderSettings {
    Color ambientLight{0.55f, 0.55f, 0.6f, 1};
    // Direction the light travels, in world space (from the light toward the scene).
    Vector3 lightDirection{-0.35f, -0.8f, 0.5f};
    Color lightColor{1.0f, 0.97f, 0.92f, 1};
    float lightIntensity = 0.75f;
    float rimStrength = 0.35f;
    Color rimColor{1, 1, 1, 1};
    // Higher is a thinner rim.
    float rimPower = 2.5f;
    // Strength of a small highlight toward the light.
    float specular = 0.25f;

    // The running engine's settings.
    static RenderSettings& Current();
};

}  // namespace engine
