// A renderer's own alpha and particles near the lens: what the frame's plan draws. A faded mesh
// leaves its shared material as it is and is drawn blended, among the transparent things; a
// particle system thins out and shrinks what flies close to the camera.

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderWorld.h"

using namespace engine;

namespace {

class RenderFade : public ::testing::Test {
protected:
    Engine engine;
    Camera* camera = [] {
        SceneObject* cam = SceneObject::Create("Main Camera");
        cam->transform().SetPosition({0, 0, -10});
        return cam->AddComponent<Camera>();
    }();
    FrameBuilder builder;
    FramePlan plan;
    void Build() { builder.Build(RenderWorld::Of(engine), camera, nullptr, plan); }
};

TEST_F(RenderFade, AFadedMeshIsDrawnBlendedWithItsOwnAlphaAndTheSharedMaterialKeepsItsColour) {
    auto shared = Material::Create(Shading::Lit, "Part");
    shared->SetColor({0.2f, 0.6f, 0.9f, 1});
    std::vector<MeshRenderer*> parts;
    const auto cube = Primitives::Cube();
    for (int i = 0; i < 3; ++i) {
        SceneObject* o = Primitives::CreateObject("Part", cube, shared);
        o->transform().SetPosition({static_cast<float>(i) * 2 - 2, 0, 0});
        parts.push_back(o->GetComponent<MeshRenderer>());
    }
    parts[1]->alpha = 0.3f;
    Build();
    ASSERT_EQ(plan.opaque.size(), 1u);
    EXPECT_EQ(plan.opaque[0].instanceCount, 2u);
    ASSERT_EQ(plan.transparent.size(), 1u);
    const MeshBatch& faded = plan.transparent[0];
    EXPECT_EQ(faded.blend, BlendMode::Alpha);
    EXPECT_EQ(faded.instanceCount, 1u);
    EXPECT_FLOAT_EQ(plan.instances[faded.firstInstance].color[3], 0.3f);
    EXPECT_FLOAT_EQ(plan.instances[faded.firstInstance].color[2], 0.9f);
    EXPECT_EQ(shared->color(), Color(0.2f, 0.6f, 0.9f, 1));
    EXPECT_FALSE(parts[1]->hasInstance(0));

    // Faded away entirely: not drawn at all; back to 1, opaque again.
    parts[1]->alpha = 0;
    Build();
    EXPECT_TRUE(plan.transparent.empty());
    EXPECT_EQ(plan.opaque[0].instanceCount, 2u);
    parts[1]->alpha = 1;
    Build();
    EXPECT_TRUE(plan.transparent.empty());
    EXPECT_EQ(plan.opaque[0].instanceCount, 3u);
}

TEST_F(RenderFade, ParticlesCloseToTheCameraDrawFewerAndSmaller) {
    SceneObject* o = SceneObject::Create("Chips");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.startSpeed = 0;
    ps->main.startSize = 0.2f;
    ps->main.startLifetime = 5;
    ps->shape.kind = ParticleSystem::ShapeKind::Point;
    ps->emission.rateOverTime = 0;
    ps->Emit(10);
    auto largest = [&] {
        float size = 0;
        for (uint32_t i = 0; i < plan.instances.size(); ++i)
            size = std::max(size, plan.instances[i].model[0]);
        return size;
    };
    // Far from the lens (10 units): all of them, at full size.
    o->transform().SetPosition({0, 0, 0});
    ps->nearCamera = {1, 4};
    Build();
    EXPECT_EQ(plan.instances.size(), 10u);
    EXPECT_NEAR(largest(), 0.2f, 1e-4f);
    // Two and a half units from it: half of them, shrunk to half.
    o->transform().SetPosition({0, 0, -7.5f});
    Build();
    EXPECT_EQ(plan.instances.size(), 5u);
    EXPECT_NEAR(largest(), 0.1f, 1e-3f);
    // At the lens: none.
    o->transform().SetPosition({0, 0, -9.2f});
    Build();
    EXPECT_TRUE(plan.instances.empty());
}

}  // namespace
