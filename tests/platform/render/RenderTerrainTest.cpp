#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Terrain.h"
#include "platform/render/TerrainData.h"

using namespace engine;

namespace {

std::shared_ptr<TerrainData> Ramp() {
    // 5 x 5 samples over 8 x 10 x 8 units; sample (x, z) is (x + 5 z) / 24 of the height.
    auto d = TerrainData::Create();
    d->SetHeightmapResolution(5);
    d->SetSize({8, 10, 8});
    std::vector<float> h;
    for (int z = 0; z < 5; ++z)
        for (int x = 0; x < 5; ++x) h.push_back(static_cast<float>(x + 5 * z) / 24.0f);
    d->SetHeights(0, 0, 5, 5, h);
    return d;
}

TEST(RenderTerrainTest, HeightLookupIsInWorldUnitsAndClampsAtTheEdge) {
    auto d = Ramp();
    EXPECT_FLOAT_EQ(d->GetHeight(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(d->GetHeight(4, 4), 10.0f);
    EXPECT_FLOAT_EQ(d->GetHeight(2, 1), 7.0f / 24.0f * 10.0f);
    struct Case {
        int x, z, cx, cz;
    };
    // One grid line past the last one (the decal cell loop reads there), far outside, and below 0.
    for (Case c :
         {Case{5, 2, 4, 2}, Case{2, 5, 2, 4}, Case{5, 5, 4, 4}, Case{100, -3, 4, 0}, Case{-1, -1, 0, 0}})
        EXPECT_FLOAT_EQ(d->GetHeight(c.x, c.z), d->GetHeight(c.cx, c.cz)) << c.x << "," << c.z;
    EXPECT_EQ(d->heightmapScale(), (Vector3{2, 10, 2}));
}

TEST(RenderTerrainTest, BoundsCoverTheFieldAndTheHeightsPresent) {
    auto d = Ramp();
    Bounds b = d->bounds();
    EXPECT_EQ(b.min(), (Vector3{0, 0, 0}));
    EXPECT_EQ(b.max(), (Vector3{8, 10, 8}));
    d->SetHeightmapResolution(3);
    EXPECT_EQ(d->heights().size(), 9u);
    EXPECT_FLOAT_EQ(d->bounds().size().y, 0.0f);
}

TEST(RenderTerrainTest, ActiveTerrainsAreTheLiveActiveOnesInCreationOrder) {
    Engine engine;
    SceneObject* a = SceneObject::Create("a");
    a->AddComponent<Terrain>(Ramp());
    SceneObject* b = SceneObject::Create("b");
    auto* tb = b->AddComponent<Terrain>(Ramp());
    b->transform().SetPosition({100, 5, 0});
    SceneObject* c = SceneObject::Create("c");
    c->AddComponent<Terrain>(Ramp());
    c->SetActive(false);
    SceneObject::CreateTemplate("t")->AddComponent<Terrain>(Ramp());

    auto list = Terrain::activeTerrains();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->sceneObject(), a);
    EXPECT_EQ(list[1]->sceneObject(), b);
    // Halfway along x and z of the ramp, offset by the terrain's place.
    EXPECT_NEAR(tb->SampleHeight({104, 0, 4}), 5.0f + 10.0f * 12.0f / 24.0f, 1e-4f);
    EXPECT_GT(tb->surfaceMesh()->vertexCount(), 0);
}

}  // namespace
