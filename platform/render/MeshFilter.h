#pragma once
// The mesh holder of an object: which mesh its mesh renderer draws. The mesh is shared by
// pointer: copies of a template hold the template's mesh, and writing to it changes every holder
// of it (decals give each copy a mesh of its own). A destroyed mesh reads as none.

#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace engine {

class MeshFilter : public ComponentT<MeshFilter> {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> m) : mesh_(std::move(m)) {}

    std::shared_ptr<Mesh> sharedMesh() const { return mesh_ && mesh_->IsAlive() ? mesh_ : nullptr; }
    // The same as a plain pointer, for readers that keep nothing (no count to change).
    const Mesh* sharedMeshPointer() const { return mesh_ && mesh_->IsAlive() ? mesh_.get() : nullptr; }
    void SetSharedMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }
    // The same mesh as sharedMesh: holders never copy on access.
    std::shared_ptr<Mesh> mesh() const { return sharedMesh(); }
    void SetMesh(std::shared_ptr<Mesh> m) { SetSharedMesh(std::move(m)); }

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
