#pragma once
// Builds a decal's mesh: gathers the triangles of every eligible surface overlapping the decal's
// box (in decal space), keeps those that face the decal, clips each to the box and collects the
// pieces in one shared mesh builder, then writes the result into the decal's mesh holder and
// gives its renderer the decal's material. Builds run one at a time, on the main thread.

#include <span>

#include "decals/MashMaker.h"
#include "decals/Vector3Manager.h"
#include "platform/math/Rect.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace spindle {

class ManageDecal;

class BuildeDecalManager {
public:
    static void Make(ManageDecal& dec);

    // Which triangles a decal paints. A decal looks along its +z axis, so the surfaces that face
    // it are those whose front (the engine's clockwise side, normal (b - a) x (c - a)) looks back
    // along -z: a triangle is kept when the angle between its unit front normal and (0, 0, -1) is
    // at most `ang` degrees. With the default 90 that is every surface turned toward the decal,
    // edge-on ones included; the far sides of objects in the box (whose fronts look along +z) are
    // left bare. A degenerate triangle (normal of length 1e-5 or less) counts as angle 0.
    class FacingFilter {
    public:
        explicit FacingFilter(float ang);
        bool operator()(const Vector3Manager& tri) const;
        // The angle in degrees, as the filter measures it.
        static float Angle(const Vector3Manager& tri);

    private:
        // Decided from squares, without root or division, when clearly inside or outside the
        // limit; 0 when that takes the exact path.
        int Quick(const engine::Vector3& n, float len2) const;

        float ang_;
        // Cosines well inside or outside the limit decide without the arc cosine; only those
        // within 1e-4 of the limit's cosine take the exact angle, so the answer is the same.
        float keepAbove_, dropBelow_;
    };

private:
    static void Make(MashMaker& made, ManageDecal& dec);
    static void Maker(MashMaker& made, ManageDecal& dec);
    template <class Sequence>
    static void TriAnglesPlus(MashMaker& made, Sequence&& triangles, const FacingFilter& facing) {
        for (const Vector3Manager& tri : triangles)
            if (facing(tri)) TriAnglesPlus(made, tri);
    }
    static void TriAnglesPlus(MashMaker& made, const Vector3Manager& triAng);
    static engine::Rect GetUVRect(const engine::Sprite& spr);
    static engine::Rect ToRect01(const engine::Rect& rec, const engine::Texture* tex);
};

}  // namespace spindle
