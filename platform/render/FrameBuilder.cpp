/*
 * Turns what one camera sees of a RenderWorld into a FramePlan: lists of batches, each naming a
 * range of the shared plan.instances array, plus vertices and indices built here for trails. Build
 * stores the camera's position, axes, culling mask and frustum planes in members, then runs the
 * Collect passes, which read them. Each pass culls, sorts and appends its instances in draw order,
 * so a batch is just a first instance and a count. The pending transparent lists are shared by the
 * mesh and sprite passes, so each clears them first and flushes them before it returns. Count runs
 * last, over the finished plan.
 */
#include "platform/render/FrameBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualityLevels.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Terrain.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/UiDrawList.h"

namespace engine {

// Resets the flags, lists and pointers but leaves the matrices, clear colour and background
// colours as they were. Those may be read only when hasCamera or hasBackground is set. Clearing
// the vectors keeps their capacity for the next frame.
void FramePlan::Clear() {
    hasCamera = false;
    hasBackground = false;
    backgroundTexture.reset();
    backgroundAspect = 0;
    instances.clear();
    opaque.clear();
    transparent.clear();
    sprites.clear();
    particles.clear();
    dynamicVertices.clear();
    dynamicIndices.clear();
    trails.clear();
    ui = nullptr;
    uiAtlas = nullptr;
    stats = {};
}

namespace {

// The uv rectangle is an origin and a size, not two corners, which lets a negative size mirror the
// texture. The default covers the whole texture.
void FillInstance(InstanceData& d, const Matrix4x4& model, const Color& c, const Rect& uv = {0, 0, 1, 1}) {
    std::memcpy(d.model, model.data(), sizeof d.model);
    d.color[0] = c.r;
    d.color[1] = c.g;
    d.color[2] = c.b;
    d.color[3] = c.a;
    d.uvRect[0] = uv.x;
    d.uvRect[1] = uv.y;
    d.uvRect[2] = uv.width;
    d.uvRect[3] = uv.height;
}

bool IsLit(Shading s) {
    return s == Shading::Lit || s == Shading::Transparent;
}

// Holding a shared_ptr does not prove a texture usable: one that is no longer alive can still be
// referenced, and is treated here as no texture.
std::shared_ptr<Texture> LiveTexture(const std::shared_ptr<Texture>& t) {
    return t && t->IsAlive() ? t : nullptr;
}

bool InMask(int mask, const SceneObject* o) {
    // The & 31 keeps the shift within the 32 bits of the mask. Layer 5 is drawn when bit 5 (value
    // 32) is set.
    return (mask >> (o->layer() & 31)) & 1;
}

// Builds a square from lo to hi in the xy plane, with normals to -z, towards a viewer looking
// along +z. Sprites use 0 to 1, so a matrix can place the corner and stretch by the size;
// billboards use -0.5 to 0.5, so they grow about their centre.
std::shared_ptr<Mesh> MakeQuad(const char* name, float lo, float hi) {
    auto m = Mesh::Create(name);
    m->SetVertices({{lo, lo, 0}, {lo, hi, 0}, {hi, hi, 0}, {hi, lo, 0}});
    m->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    m->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    m->SetTriangles(std::vector<int>{0, 1, 2, 0, 2, 3});
    return m;
}

}  // namespace

size_t FrameBuilder::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>()(k.mesh);
    auto mix = [&](size_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
    mix(static_cast<size_t>(k.subMesh));
    mix(std::hash<const void*>()(k.texture));
    // Packs three small values into one number. Different combinations may give the same sum,
    // which costs only a hash collision, since the lookup still compares whole keys.
    mix(static_cast<size_t>(k.shading) * 7 + static_cast<size_t>(k.blend) * 3 + (k.doubleSided ? 1 : 0));
    mix(static_cast<size_t>(k.queue));
    return h;
}

// Both quads are made once and shared, so sprites have equal mesh pointers and FlushSorted can
// join them.
FrameBuilder::FrameBuilder()
    : spriteQuad_(MakeQuad("SpriteQuad", 0.0f, 1.0f)), billboardQuad_(MakeQuad("Billboard", -0.5f, 0.5f)) {}

// Tests a box against the six inward-facing planes. A box is rejected only when it lies wholly
// behind one of them, so a box near a corner of the frustum may pass although nothing of it shows.
bool FrameBuilder::Visible(const Bounds& b) const {
    for (const auto& p : planes_) {
        // d is the signed distance of the box's centre from the plane and r the box's reach along
        // the plane's normal. With d = -3, a reach of 2 leaves the box outside, while a reach of 4
        // crosses the plane.
        float d = p[0] * b.center.x + p[1] * b.center.y + p[2] * b.center.z + p[3];
        float r =
            std::fabs(p[0]) * b.extents.x + std::fabs(p[1]) * b.extents.y + std::fabs(p[2]) * b.extents.z;
        if (d + r < 0) return false;
    }
    return true;
}

void FrameBuilder::Build(RenderWorld& world, const Camera* camera, const UiDrawList* ui, FramePlan& plan) {
    // Clear has to come before ui is set, because it nulls that pointer. Without a camera the plan
    // then holds the UI alone.
    plan.Clear();
    plan.ui = ui;
    if (camera) {
        plan.hasCamera = true;
        plan.view = camera->worldToCameraMatrix();
        plan.projection = camera->projectionMatrix();
        plan.clearColor = camera->clearFlags == Camera::ClearFlags::SolidColor;
        plan.clear = camera->backgroundColor;
        const Transform& t = camera->transform();
        camPos_ = plan.cameraPosition = t.position();
        camForward_ = t.forward();
        camRight_ = t.right();
        camUp_ = t.up();
        cullingMask_ = camera->cullingMask;

        // Frustum planes (Gribb and Hartmann) of the view-projection matrix, normals inward.
        Matrix4x4 vp = plan.projection * plan.view;
        auto row = [&](int r, int c) { return vp(r, c); };
        for (int i = 0; i < 3; ++i)
            for (int s = 0; s < 2; ++s) {
                float sign = s == 0 ? 1.0f : -1.0f;
                float* p = planes_[i * 2 + s];
                // A point is inside when -w <= x <= w in clip space, and likewise for y and z. For
                // i = 0 the plus sign gives w + x >= 0, the left plane, and the minus sign gives w
                // - x >= 0, the right one.
                for (int c = 0; c < 4; ++c) p[c] = row(3, c) + sign * row(i, c);
                // Dividing by the normal's length makes the plane test measure in world units; a
                // zero normal is left alone to avoid dividing by zero.
                float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
                if (len > 0)
                    for (int c = 0; c < 4; ++c) p[c] /= len;
            }

        // The passes need the camera members and planes set above. Their order is also the order
        // of the ranges in plan.instances.
        CollectMeshes(world, plan);
        CollectSprites(world, plan);
        CollectParticles(world, plan);
        CollectTrails(world, plan);
    }
    Count(plan);
}

// Keeps the world part of a plan built earlier and swaps only the UI. Count starts again from
// zero, so the old UI's figures do not remain in the totals.
void FrameBuilder::Reuse(const UiDrawList* ui, FramePlan& plan) const {
    plan.ui = ui;
    Count(plan);
}

// Files one submesh under one of two schemes. Opaque ones are gathered by key into batches,
// whatever their order; transparent or faded ones are kept as single items with their depth, to be
// sorted before FlushSorted joins neighbours.
void FrameBuilder::AddMeshInstance(const std::shared_ptr<Mesh>& mesh, int subMesh,
                                   const std::shared_ptr<Material>& material, const Matrix4x4& model,
                                   const Color& color, float depth, float alpha) {
    const Mesh::SubMesh& sm = mesh->subMesh(subMesh);
    if (sm.indexCount <= 0 || alpha <= 0) return;
    // A faded mesh blends over what lies behind it, so it is sorted with the transparent things.
    const bool faded = alpha < 1;
    // A dead texture counts as none here, so the key and the batch made from it agree.
    const Texture* tex = material->mainTexture().get();
    if (tex && !tex->IsAlive()) tex = nullptr;
    // A lambda, so the shared pointers are copied only when a batch is really needed, not for each
    // copy that joins an existing one.
    auto proto = [&] {
        MeshBatch b;
        b.mesh = mesh;
        b.subMesh = subMesh;
        b.material = material;
        b.texture = tex ? material->mainTexture() : nullptr;
        // An opaque material ignores alpha when drawn, so a faded one is switched to alpha
        // blending. Materials that already blend keep their own mode.
        b.blend = faded && material->blend() == BlendMode::Opaque ? BlendMode::Alpha : material->blend();
        b.lit = IsLit(material->shading());
        b.cull = !material->doubleSided;
        return b;
    };
    if (material->isTransparent() || faded) {
        transparentProto_.push_back(proto());
        transparentItems_.push_back({static_cast<uint32_t>(transparentProto_.size() - 1), {}, depth});
        // The fade is multiplied into the instance's alpha: a colour alpha of 0.8 at fade 0.5
        // gives 0.4.
        FillInstance(transparentItems_.back().data, model, {color.r, color.g, color.b, color.a * alpha});
        return;
    }
    // Colour is not part of the key, because it travels with each instance: copies of a mesh in
    // different colours can share a batch.
    Key key{mesh.get(),
            subMesh,
            tex,
            material->shading(),
            material->blend(),
            material->doubleSided,
            material->renderQueue()};
    // Copies of one template come one after another in creation order: most lookups hit the last batch.
    uint32_t index;
    if (hasLastKey_ && key == lastKey_) {
        index = lastIndex_;
    } else {
        // The size before the push is the index the new batch will get, so the map entry and
        // opaqueBatches_ stay in step.
        auto [it, fresh] = opaqueIndex_.try_emplace(key, static_cast<uint32_t>(opaqueBatches_.size()));
        if (fresh) {
            opaqueBatches_.push_back(proto());
            // The instance and depth lists are not emptied between frames, only grown, so their
            // memory is reused. After a frame with 5 batches, a frame with 3 finds old data in
            // slots 0 to 2, which is why a fresh batch clears its slot first.
            if (opaqueInstances_.size() < opaqueBatches_.size()) {
                opaqueInstances_.emplace_back();
                opaqueDepths_.emplace_back();
            }
            opaqueInstances_[it->second].clear();
            opaqueDepths_[it->second].clear();
        }
        index = it->second;
        lastKey_ = key;
        lastIndex_ = index;
        hasLastKey_ = true;
    }
    // Instances and depths are pushed together and must stay parallel, since FlushOpaque sorts one
    // by the other.
    FillInstance(opaqueInstances_[index].emplace_back(), model, color);
    opaqueDepths_[index].push_back(depth);
}

// Gathers mesh renderers and terrains into opaque batches and transparent items, then flushes the
// opaque ones followed by the sorted transparent ones.
void FrameBuilder::CollectMeshes(RenderWorld& world, FramePlan& plan) {
    opaqueIndex_.clear();
    opaqueBatches_.clear();
    // The remembered index points into the batch list just cleared, so it must not survive into
    // this pass.
    hasLastKey_ = false;
    transparentItems_.clear();
    transparentProto_.clear();

    const auto& renderers = world.meshRenderers();
    for (size_t i = 0; i < renderers.size(); ++i) {
        MeshRenderer* r = renderers[i];
        if (!r || !r->isVisible() || !InMask(cullingMask_, r->sceneObject())) continue;
        std::shared_ptr<Mesh> mesh = r->mesh();
        if (!mesh || mesh->vertexCount() == 0) continue;
        const Matrix4x4& model = r->transform().localToWorldMatrix();
        if (r->HiddenFrom(camPos_, model)) continue;
        Bounds wb = TransformBounds(mesh->bounds(), model);
        if (!Visible(wb)) continue;
        // Depth is measured along the view direction to the centre of the bounds, not as a
        // straight distance, so objects side by side on a plane facing the camera get equal
        // depths.
        float depth = Vector3::Dot(wb.center - camPos_, camForward_);
        // The far form stands in only when it has as many submeshes as the near one, because
        // materials are matched to submeshes by index. Culling and depth still come from the near
        // mesh's bounds.
        if (const std::shared_ptr<Mesh>& far = mesh->farForm();
            far && depth > mesh->farDistance() && far->subMeshCount() == mesh->subMeshCount())
            mesh = far;
        // Submeshes without a material, and materials without a submesh, are not drawn: 3
        // submeshes with 2 materials draw the first 2.
        const int n = std::min(mesh->subMeshCount(), r->materialCount());
        for (int s = 0; s < n; ++s) {
            std::shared_ptr<Material> m = r->sharedMaterialAt(s);
            if (!m || m->shading() == Shading::BackgroundGradient) continue;
            AddMeshInstance(mesh, s, m, model, m->color(), depth, r->alpha);
        }
    }
    for (Terrain* t : world.terrains()) {
        if (!t || !t->isActiveAndEnabled() || !t->terrainData || !InMask(cullingMask_, t->sceneObject()))
            continue;
        std::shared_ptr<Mesh> mesh = t->surfaceMesh();
        if (!mesh || mesh->vertexCount() == 0) continue;
        // Terrains stand at their object's position, never turned or scaled.
        Matrix4x4 model = Matrix4x4::Translate(t->transform().position());
        Bounds wb = TransformBounds(mesh->bounds(), model);
        if (!Visible(wb)) continue;
        std::shared_ptr<Material> m = t->materialTemplate && t->materialTemplate->IsAlive()
                                          ? t->materialTemplate
                                          : world.defaultTerrainMaterial();
        // Only submesh 0 of a terrain's surface is drawn, tinted by its material's colour.
        AddMeshInstance(mesh, 0, m, model, m->color(), Vector3::Dot(wb.center - camPos_, camForward_));
    }
    FlushOpaque(plan);
    // Transparent meshes: by queue, then back to front.
    std::stable_sort(transparentItems_.begin(), transparentItems_.end(),
                     [&](const Pending& a, const Pending& b) {
                         int qa = transparentProto_[a.batch].material->renderQueue(),
                             qb = transparentProto_[b.batch].material->renderQueue();
                         if (qa != qb) return qa < qb;
                         // Within one queue, depth 12 is drawn before depth 5; equal depths keep
                         // the order of collection because the sort is stable.
                         return a.depth > b.depth;
                     });
    FlushSorted(transparentItems_, transparentProto_, plan.transparent, plan);
}

void FrameBuilder::FlushOpaque(FramePlan& plan) {
    // Batches in order of queue, then first appearance (the scene's order, for repeatable frames).
    std::vector<uint32_t> order(opaqueBatches_.size());
    // Indices are sorted instead of the batches, because the instance and depth lists are found by
    // the same index.
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        return opaqueBatches_[a].material->renderQueue() < opaqueBatches_[b].material->renderQueue();
    });
    for (uint32_t i : order) {
        MeshBatch b = opaqueBatches_[i];
        const auto& inst = opaqueInstances_[i];
        const auto& depth = opaqueDepths_[i];
        // Taken before the instances are appended, so it marks where this batch's range starts.
        b.firstInstance = static_cast<uint32_t>(plan.instances.size());
        b.instanceCount = static_cast<uint32_t>(inst.size());
        // Nearest first inside a batch: what stands in front is drawn before what it hides, so the
        // depth test spares the hidden fragments their shading (a tower's floors cover each other).
        sortScratch_.resize(inst.size());
        for (uint32_t k = 0; k < sortScratch_.size(); ++k) sortScratch_[k] = k;
        // Depths 9, 2 and 5 give the order 1, 2, 0. Sorting indices avoids moving the larger
        // instance records about.
        std::stable_sort(sortScratch_.begin(), sortScratch_.end(),
                         [&](uint32_t x, uint32_t y) { return depth[x] < depth[y]; });
        for (uint32_t k : sortScratch_) plan.instances.push_back(inst[k]);
        plan.opaque.push_back(std::move(b));
    }
}

void FrameBuilder::FlushSorted(std::vector<Pending>& items, std::vector<MeshBatch>& proto,
                               std::vector<MeshBatch>& out, FramePlan& plan) {
    // Neighbours after sorting that draw alike share one instanced call; the order stays exact.
    for (const Pending& item : items) {
        // The result is one batch per run of like neighbours: items A, A, B, A make three batches
        // of 2, 1 and 1 instances. The last A may not join the first two, as that would draw it
        // before B.
        const MeshBatch& p = proto[item.batch];
        bool same = false;
        if (!out.empty()) {
            const MeshBatch& last = out.back();
            // Materials are compared by shading, with texture, blend and cull taken from the
            // batch, so different material objects can share a call; the first one's material is
            // kept. Colours lie in the instances. The range check ensures that the new instance
            // directly follows the batch's last one.
            same = last.mesh == p.mesh && last.subMesh == p.subMesh && last.texture == p.texture &&
                   last.material->shading() == p.material->shading() && last.blend == p.blend &&
                   last.cull == p.cull && last.firstInstance + last.instanceCount == plan.instances.size();
        }
        if (!same) {
            MeshBatch b = p;
            b.firstInstance = static_cast<uint32_t>(plan.instances.size());
            b.instanceCount = 0;
            out.push_back(std::move(b));
        }
        plan.instances.push_back(item.data);
        out.back().instanceCount++;
    }
}

// Puts the backdrop into the plan's background fields and turns the other visible sprites into
// quads, ordered by sortingOrder and then back to front.
void FrameBuilder::CollectSprites(RenderWorld& world, FramePlan& plan) {
    transparentItems_.clear();
    transparentProto_.clear();
    // Runs parallel to transparentItems_: both are pushed only once a sprite has passed the
    // checks.
    std::vector<int> order;
    for (SpriteRenderer* s : world.spriteRenderers()) {
        if (!s || !s->isVisible() || !InMask(cullingMask_, s->sceneObject())) continue;
        std::shared_ptr<Material> m = s->sharedMaterial();
        if (s->isBackground()) {
            // The first visible backdrop wins; the scene has one.
            if (plan.hasBackground) continue;
            plan.hasBackground = true;
            plan.backgroundTop = m->GetColor("_Color0");
            plan.backgroundBottom = m->GetColor("_Color1");
            plan.backgroundTint = m->color() * s->color;
            if (const auto& spr = s->sprite(); spr && LiveTexture(spr->texture())) {
                plan.backgroundTexture = spr->texture();
                plan.backgroundUv = spr->textureRect01();
                // An aspect of 0 marks a sprite rectangle without height, and is also what Clear
                // leaves when there is no texture.
                plan.backgroundAspect = spr->rect().height > 0 ? spr->rect().width / spr->rect().height : 0;
            }
            continue;
        }
        const auto& spr = s->sprite();
        if (!spr) continue;
        if (!m) m = world.defaultSpriteMaterial();
        Bounds lb = s->localBounds();
        const Matrix4x4& objectMatrix = s->transform().localToWorldMatrix();
        Bounds wb = TransformBounds(lb, objectMatrix);
        if (!Visible(wb)) continue;
        // Maps the unit quad onto the sprite's local bounds before the object's own matrix
        // applies. With minimum (-1, -0.5) and size (2, 1), corner (0, 0) lands on (-1, -0.5) and
        // corner (1, 1) on (1, 0.5).
        Matrix4x4 model =
            objectMatrix * Matrix4x4::Translate(lb.min()) * Matrix4x4::Scale({lb.size().x, lb.size().y, 1});
        Rect uv = spr->textureRect01();
        // Starts at the far edge and runs backwards: x 0.25 with width 0.5 becomes x 0.75 with
        // width -0.5, so u goes from 0.75 to 0.25.
        if (s->flipX) uv = {uv.x + uv.width, uv.y, -uv.width, uv.height};
        if (s->flipY) uv = {uv.x, uv.y + uv.height, uv.width, -uv.height};
        MeshBatch proto;
        proto.mesh = spriteQuad_;
        proto.material = m;
        // The sprite's own texture comes first, and the material's serves when that one is missing
        // or dead.
        proto.texture = LiveTexture(spr->texture()) ? spr->texture() : LiveTexture(m->mainTexture());
        proto.blend = m->blend();
        proto.lit = IsLit(m->shading());
        // Both sides are drawn, so a sprite seen from behind or mirrored by a negative scale does
        // not vanish.
        proto.cull = false;
        transparentProto_.push_back(std::move(proto));
        Pending p{static_cast<uint32_t>(transparentProto_.size() - 1),
                  {},
                  Vector3::Dot(wb.center - camPos_, camForward_)};
        Color tint = s->color * m->color();
        tint.a *= s->alpha;
        FillInstance(p.data, model, tint, uv);
        transparentItems_.push_back(p);
        order.push_back(s->sortingOrder);
    }
    std::vector<size_t> idx(transparentItems_.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) {
        // sortingOrder outranks depth: a sprite of order 1 is drawn after one of order 0 even when
        // it stands farther away. The material's queue plays no part here.
        if (order[a] != order[b]) return order[a] < order[b];
        return transparentItems_[a].depth > transparentItems_[b].depth;
    });
    std::vector<Pending> sorted;
    sorted.reserve(idx.size());
    for (size_t i : idx) sorted.push_back(transparentItems_[i]);
    FlushSorted(sorted, transparentProto_, plan.sprites, plan);
}

// Sorts whole particle systems back to front by the centre of their bounds and writes their
// particles as billboards. Particles of two overlapping systems are not interleaved.
void FrameBuilder::CollectParticles(RenderWorld& world, FramePlan& plan) {
    struct Item {
        ParticleSystem* system;
        float depth;
    };
    std::vector<Item> items;
    for (ParticleSystem* p : world.particleSystems()) {
        if (!p || !p->isVisible() || p->particleCount() == 0 || p->alpha <= 0 ||
            !InMask(cullingMask_, p->sceneObject()))
            continue;
        Bounds b = p->bounds();
        float pad = p->main.startSize.max;
        // The bounds are widened by the largest start size, so a system is not culled while a
        // billboard at its edge may still reach into view.
        b.extents += Vector3{pad, pad, pad};
        if (!Visible(b)) continue;
        items.push_back({p, Vector3::Dot(b.center - camPos_, camForward_)});
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.depth > b.depth; });
    for (const Item& item : items) {
        ParticleSystem* p = item.system;
        std::shared_ptr<Material> m = p->sharedMaterial();
        if (!m) m = world.defaultParticleMaterial();
        // Systems drawn one after another that draw alike (the bursts of one effect) share a call:
        // their particles follow each other in the same order.
        std::shared_ptr<Texture> texture = LiveTexture(m->mainTexture());
        Color tint = m->color();
        tint.a *= p->alpha;
        if (!plan.particles.empty()) {
            MeshBatch& last = plan.particles.back();
            if (last.texture == texture && last.material->shading() == m->shading() &&
                last.material->blend() == m->blend() &&
                last.firstInstance + last.instanceCount == plan.instances.size()) {
                AddParticles(*p, tint, plan);
                // Counted from the array's growth, because AddParticles may skip particles near
                // the camera.
                last.instanceCount = static_cast<uint32_t>(plan.instances.size()) - last.firstInstance;
                continue;
            }
        }
        MeshBatch b;
        b.mesh = billboardQuad_;
        b.material = m;
        b.texture = std::move(texture);
        b.blend = m->blend();
        b.lit = false;
        b.cull = false;
        b.firstInstance = static_cast<uint32_t>(plan.instances.size());
        AddParticles(*p, tint, plan);
        b.instanceCount = static_cast<uint32_t>(plan.instances.size()) - b.firstInstance;
        plan.particles.push_back(std::move(b));
    }
}

// Appends one camera-facing quad per particle drawn, thinning and shrinking those closer than
// nearCamera.to when that is above zero.
void FrameBuilder::AddParticles(const ParticleSystem& system, const Color& tint, FramePlan& plan) {
    const ParticleSystem::NearCamera& near = system.nearCamera;
    bool odd = false;
    for (const auto& particle : system.particles()) {
        float size = system.CurrentSize(particle);
        Vector3 pos = system.WorldPosition(particle);
        if (near.to > 0) {
            const float d = Vector3::Dot(pos - camPos_, camForward_);
            if (d < near.to) {
                // Of the particles within the near range, the first, third, fifth and so on are
                // dropped, which halves the quads there.
                odd = !odd;
                if (odd) continue;
                // With from 1 and to 3, a particle at depth 2 keeps half its size, and one at
                // depth 1 or less shrinks to zero and is skipped. The lower limit on the divisor
                // covers from and to being equal.
                size *= Mathf::Clamp01((d - near.from) / std::max(1e-4f, near.to - near.from));
                if (size <= 0) continue;
            }
        }
        Matrix4x4 model;
        // The camera's axes, scaled by the size, become the model's x, y and z axes, so the quad
        // lies parallel to the view plane however its system is turned. The last one, m[3], holds
        // the position.
        Vector3 r = camRight_ * size, u = camUp_ * size, f = camForward_ * size;
        model.m[0] = {r.x, r.y, r.z, 0};
        model.m[1] = {u.x, u.y, u.z, 0};
        model.m[2] = {f.x, f.y, f.z, 0};
        model.m[3] = {pos.x, pos.y, pos.z, 1};
        InstanceData d;
        FillInstance(d, model, system.CurrentColor(particle) * tint);
        plan.instances.push_back(d);
    }
}

// Builds a ribbon for each visible trail, two vertices per point and two triangles per segment, in
// the plan's shared dynamic arrays.
void FrameBuilder::CollectTrails(RenderWorld& world, FramePlan& plan) {
    // The lowest quality levels draw no trails.
    if (!QualityLevels::Current().trails) return;
    Engine* engine = Engine::TryCurrent();
    const double now = engine ? engine->clock().time : 0.0;
    std::vector<TrailRenderer::Point> pts;
    for (TrailRenderer* t : world.trails()) {
        if (!t || !t->isVisible() || !InMask(cullingMask_, t->sceneObject())) continue;
        pts.assign(t->points().begin(), t->points().end());
        Vector3 head = t->transform().position();
        // While emitting, the object's present position closes the ribbon, so it does not lag
        // behind at the last recorded point. A head that has hardly moved is left out, since it
        // would add a segment of almost no length.
        if (t->emitting && (pts.empty() || Vector3::Distance(pts.back().position, head) > 1e-5f))
            pts.push_back({head, now});
        // A ribbon needs at least one segment, and a time of 0 would be a zero divisor in the age
        // below.
        if (pts.size() < 2 || t->time <= 0) continue;
        if (!Visible(t->bounds())) continue;
        std::shared_ptr<Material> m = t->sharedMaterial();
        if (!m) m = world.defaultTrailMaterial();
        const Color tint = m->color();
        // Indices count from the start of the shared vertex array, so each trail has to offset its
        // own by the vertices already there.
        const uint32_t base = static_cast<uint32_t>(plan.dynamicVertices.size());
        const uint32_t firstIndex = static_cast<uint32_t>(plan.dynamicIndices.size());
        const size_t n = pts.size();
        for (size_t i = 0; i < n; ++i) {
            // 0 at the object, 1 where points age out.
            float age = static_cast<float>(std::clamp((now - pts[i].time) / t->time, 0.0, 1.0));
            // The direction at a point comes from its two neighbours, which smooths the bends; at
            // either end the point itself stands in for the missing one.
            Vector3 prev = pts[i > 0 ? i - 1 : i].position, next = pts[i + 1 < n ? i + 1 : i].position;
            Vector3 tangent = next - prev;
            Vector3 toCamera = camPos_ - pts[i].position;
            // Perpendicular to both the path and the line to the camera, so the ribbon shows its
            // width. The product is zero when the path points straight at the camera or the
            // neighbours coincide; the camera's right axis is used then.
            Vector3 side = Vector3::Cross(tangent, toCamera).normalized();
            if (side == Vector3::zero()) side = camRight_;
            // Widths of 1 at the start and 0 at the end give 0.75 at age 0.25, so each edge lies
            // 0.375 from the path.
            float half = 0.5f * Mathf::LerpUnclamped(t->startWidth, t->endWidth, age);
            Color c = Color::Lerp(t->startColor, t->endColor, age) * tint;
            for (int e = 0; e < 2; ++e) {
                Vector3 p = pts[i].position + side * (e == 0 ? -half : half);
                // u falls from 1 at the newest point to 0 where points age out, and v is 0 on one
                // edge and 1 on the other.
                plan.dynamicVertices.push_back(
                    {{p.x, p.y, p.z}, {1.0f - age, static_cast<float>(e)}, {c.r, c.g, c.b, c.a}});
            }
        }
        for (uint32_t i = 0; i + 1 < n; ++i) {
            // With base 10 the first segment uses vertices 10 to 13 as triangles 10, 11, 13 and
            // 10, 13, 12. Three points thus make 6 vertices and 12 indices.
            uint32_t a = base + 2 * i, b = a + 1, c = a + 2, d = a + 3;
            plan.dynamicIndices.insert(plan.dynamicIndices.end(), {a, b, d, a, d, c});
        }
        DynamicBatch batch;
        batch.material = m;
        batch.texture = LiveTexture(m->mainTexture());
        batch.firstIndex = firstIndex;
        batch.indexCount = static_cast<uint32_t>(plan.dynamicIndices.size()) - firstIndex;
        plan.trails.push_back(std::move(batch));
    }
}

// Adds up draw calls, instances and triangles from the plan as it stands, starting from zero, so
// it may be run again on the same plan.
void FrameBuilder::Count(FramePlan& plan) const {
    FrameStats& s = plan.stats;
    s = {};
    if (plan.hasBackground) {
        s.drawCalls++;
        s.triangles += 2;
    }
    for (const auto* list : {&plan.opaque, &plan.transparent, &plan.sprites, &plan.particles})
        for (const MeshBatch& b : *list) {
            s.drawCalls++;
            s.instances += static_cast<int>(b.instanceCount);
            // A submesh of 36 indices drawn 10 times counts as 120 triangles.
            s.triangles += b.mesh->subMesh(b.subMesh).indexCount / 3 * static_cast<int>(b.instanceCount);
        }
    for (const DynamicBatch& b : plan.trails) {
        s.drawCalls++;
        s.triangles += static_cast<int>(b.indexCount / 3);
    }
    // UI commands without indices draw nothing and are not counted as calls.
    if (plan.ui)
        for (const UiDrawCommand& c : plan.ui->commands)
            if (c.indexCount > 0) {
                s.drawCalls++;
                s.triangles += static_cast<int>(c.indexCount / 3);
            }
}

}  // namespace engine
