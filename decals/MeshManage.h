#pragma once
// The triangles of ordinary meshes as lazy sequences: each triangle is read from the mesh's own
// vertex and index lists and carried into decal space only when the reader steps to it, so no
// copy of any triangle list is ever made.

#include <memory>
#include <span>

#include "decals/LazySequence.h"
#include "decals/Vector3Manager.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

namespace spindle {

class MeshManage {
public:
    // Whether a sequence gives every triangle, or leaves out those lying wholly beyond one face
    // of the decal box (-0.5..0.5 on each axis of the target space), which the box clip would cut
    // to nothing anyway. Skipping them is only a saving: a build gets exactly the same pieces.
    // A mesh whose bounds lie wholly beyond a face is skipped whole: its bounds are taken to hold
    // its points, as the engine keeps them and as the renderer's own bounds (which the source
    // selection tests) already count on. Only affine matrices take the short cut.
    enum class Reach { All, NearBox };

    // One mesh's triangles (all sub-meshes, in index order), optionally carried by a matrix.
    class MeshGen {
    public:
        MeshGen() = default;
        MeshGen(std::shared_ptr<const engine::Mesh> mesh, const engine::Matrix4x4* m,
                Reach reach = Reach::All);
        bool Next(Vector3Manager& out);

    private:
        // The triangle whose indices start at `first`, carried with the homogeneous divide.
        [[gnu::noinline]] void CarryFully(size_t first, Vector3Manager& out) const;

        std::shared_ptr<const engine::Mesh> mesh_;
        engine::Matrix4x4 m_;
        bool transformed_ = false;
        bool nearBox_ = false;
        size_t i_ = 0;
    };
    // One holder's triangles in decal space; the mesh is looked up at the first step.
    class HolderGen {
    public:
        HolderGen() = default;
        HolderGen(const engine::MeshFilter* holder, const engine::Matrix4x4& decMatrix,
                  Reach reach = Reach::All)
            : holder_(holder), dec_(decMatrix), reach_(reach) {}
        bool Next(Vector3Manager& out);

    private:
        const engine::MeshFilter* holder_ = nullptr;
        engine::Matrix4x4 dec_;
        Reach reach_ = Reach::All;
        bool started_ = false;
        MeshGen mesh_;
    };
    // The holders one after the other, in list order.
    class HoldersGen {
    public:
        HoldersGen(std::span<engine::MeshFilter* const> holders, const engine::Matrix4x4& decMatrix,
                   Reach reach = Reach::All)
            : holders_(holders), dec_(decMatrix), reach_(reach) {}
        bool Next(Vector3Manager& out);

    private:
        std::span<engine::MeshFilter* const> holders_;
        engine::Matrix4x4 dec_;
        Reach reach_;
        size_t next_ = 0;
        bool active_ = false;
        HolderGen current_;
    };

    using Triangles = LazySequence<MeshGen, Vector3Manager>;
    using HolderTriangles = LazySequence<HolderGen, Vector3Manager>;
    using HoldersTriangles = LazySequence<HoldersGen, Vector3Manager>;

    // Every holder's triangles in decal space; `objects` must outlive the reading.
    static HoldersTriangles GetTriangles(std::span<engine::MeshFilter* const> objects,
                                         const engine::Matrix4x4& decMatrix, Reach reach = Reach::All) {
        return HoldersTriangles(HoldersGen(objects, decMatrix, reach));
    }
    // The holder's triangles carried by decMatrix x the holder's local-to-world matrix; none
    // when the holder has no mesh.
    static HolderTriangles GetTriangles(const engine::MeshFilter& meshFiltObj,
                                        const engine::Matrix4x4& decMatrix) {
        return HolderTriangles(HolderGen(&meshFiltObj, decMatrix));
    }
    // The mesh's triangles in its own space.
    static Triangles GetTriangles(std::shared_ptr<const engine::Mesh> mesh) {
        return Triangles(MeshGen(std::move(mesh), nullptr));
    }

    // Each point carried as a position, with the homogeneous divide.
    static Vector3Manager Transform(const engine::Matrix4x4& mat, const Vector3Manager& triAng) {
        return {mat.MultiplyPoint(triAng.vec1()), mat.MultiplyPoint(triAng.vec2()),
                mat.MultiplyPoint(triAng.vec3())};
    }
};

}  // namespace spindle
