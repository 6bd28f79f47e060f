#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "GameplayTestScene.h"
#include "platform/core/Random.h"

namespace gameplaytest {
namespace {

TEST(RoadManager, LevelOneWithDefaultSettingsBuildsFortyFloorsEmptyOnTopAndThirtyOn) {
    TowerWorld w;
    SceneObject* shape = w.Figure("Figure_New_5", 8);
    const int floors = w.road->RoadMade(1, TestPalette(), shape);
    ASSERT_EQ(floors, 40);
    std::vector<SceneObject*> list = w.Floors();
    ASSERT_EQ(list.size(), 40u);
    // One more child: the finish ring, last.
    ASSERT_EQ(w.parts->childCount(), 41u);
    EXPECT_EQ(w.parts->GetChild(40)->name(), "FinishCircle");

    int walls = 0;
    for (int k = 0; k < 40; ++k) {
        SceneObject* f = list[static_cast<size_t>(k)];
        EXPECT_EQ(f->name(), "Figure_New_5");
        EXPECT_EQ(f->childCount(), 8u) << "floor " << k;
        EXPECT_EQ(f->activeSelf(), k < 30) << "floor " << k;
        if (k < 5) {
            EXPECT_EQ(WallsOf(f), 0) << "floor " << k;
        }
        walls += WallsOf(f);
        // Floor k: 0.28 k below the top, turned 2 k radians.
        EXPECT_NEAR(f->transform().localPosition().y, -0.28f * k, 1e-4f);
        const Quaternion expected = Quaternion::Euler(0, std::fmod(2.0f * k * 57.29578f, 360.0f), 0);
        EXPECT_LT(Quaternion::Angle(f->transform().localRotation(), expected), 0.05f) << "floor " << k;
    }
    EXPECT_GT(walls, 0);

    // The colour runs from the top colour to the bottom colour.
    EXPECT_TRUE(Color::Approximately(list[0]->GetComponent<FigureManager>()->col1, TestPalette().col5));
    EXPECT_TRUE(Color::Approximately(list[39]->GetComponent<FigureManager>()->col1, TestPalette().col6));

    // The finish ring sits one spacing below the last floor, the pipe spans the tower.
    EXPECT_NEAR(w.parts->GetChild(40)->transform().localPosition().y, -0.28f * 40, 1e-4f);
    EXPECT_NEAR(w.pipe->transform().localScale().y, 0.28f * 44 / 2, 1e-4f);
    EXPECT_NEAR(w.pipe->transform().localPosition().y, 3 * 0.28f - 0.28f * 44 / 2, 1e-4f);
}

TEST(RoadManager, LayoutSelectionFollowsTheLevel) {
    TowerWorld w;
    std::vector<ManageRoadSettings> first(4), rotate(5);
    for (int i = 0; i < 4; ++i) first[static_cast<size_t>(i)].len = 40 + i;
    for (int i = 0; i < 5; ++i) rotate[static_cast<size_t>(i)].empStart = 10 + i;
    w.road->roadSetting = first;
    w.road->roadRotateSetting = rotate;
    const int S = 4;

    struct Case {
        int level;
        int len;
        int empStart;
    };
    for (Case c : {Case{1, 40, 5}, Case{2, 41, 5}, Case{3, 41, 5}, Case{7, 43, 5},
                   Case{2 * S + 3, 106, 10 + 3 % 5}, Case{2 * S, 100, 10}, Case{2 * S + 49, 198, 10 + 49 % 5},
                   Case{2 * S + 50, 200, 10}, Case{2 * S + 80, 200, 10}}) {
        ManageRoadSettings s = w.road->GetSettings(c.level);
        EXPECT_EQ(s.len, c.len) << "level " << c.level;
        EXPECT_EQ(s.empStart, c.empStart) << "level " << c.level;
    }
    // The record itself is overwritten.
    w.road->GetSettings(2 * S + 3);
    EXPECT_EQ(w.road->roadRotateSetting[3].len, 106);

    // The override picks from both lists and changes nothing.
    w.road->lvlSelect = 2;
    EXPECT_EQ(w.road->GetSettings(99).len, 42);
    w.road->lvlSelect = S + 1;
    EXPECT_EQ(w.road->GetSettings(1).empStart, 11);
}

TEST(RoadManager, LongLevelsBuildTwoHundredFloors) {
    TowerWorld w;
    SceneObject* shape = w.Figure("Figure_New_4", 10);
    const int S = static_cast<int>(w.road->roadSetting.size());
    EXPECT_EQ(w.road->RoadMade(2 * S + 60, TestPalette(), shape), 200);
    EXPECT_EQ(w.Floors().size(), 200u);
    int on = 0;
    for (SceneObject* f : w.Floors()) on += f->activeSelf() ? 1 : 0;
    EXPECT_EQ(on, 30);
}

TEST(RoadManager, TheSameLevelKeepsItsSizesButGetsOtherWalls) {
    TowerWorld w;
    SceneObject* shape = w.Figure("Figure_New_5", 8);
    auto build = [&] {
        w.road->RoadMade(3, TestPalette(), shape);
        w.engine.Frame();  // the old tower goes at the frame's end
        std::vector<float> scales;
        std::vector<int> walls;
        for (SceneObject* f : w.Floors()) {
            scales.push_back(f->transform().localScale().x);
            for (FigurePartManager* p : PartsOf(f)) walls.push_back(p->IsWall() ? 1 : 0);
        }
        return std::make_pair(scales, walls);
    };
    auto [scalesA, wallsA] = build();
    auto [scalesB, wallsB] = build();
    ASSERT_EQ(scalesA.size(), scalesB.size());
    EXPECT_EQ(scalesA, scalesB);
    EXPECT_NE(wallsA, wallsB);
    for (float s : scalesA) {
        EXPECT_GE(s, 0.9f - 1e-5f);
        EXPECT_LE(s, 1.1f + 1e-5f);
    }
    // One smooth wave: neighbouring floors differ little.
    for (size_t k = 1; k < scalesA.size(); ++k) EXPECT_LT(std::fabs(scalesA[k] - scalesA[k - 1]), 0.05f);
}

TEST(RoadManager, GetScaleLeavesTheRandomSequenceAsItFoundIt) {
    TowerWorld w;
    Random::InitState(777);
    Random::Range(0, 100);
    Random::Range(0, 100);
    const RandomState before = Random::state();
    std::vector<int> expected;
    for (int i = 0; i < 5; ++i) expected.push_back(Random::Range(0, 1000000));

    Random::SetState(before);
    const float a = w.road->GetScale(4, 40, 9);
    EXPECT_EQ(Random::state(), before);
    EXPECT_EQ(Random::seed(), 777u);
    std::vector<int> after;
    for (int i = 0; i < 5; ++i) after.push_back(Random::Range(0, 1000000));
    EXPECT_EQ(after, expected);

    // The wave depends on the level alone.
    Random::InitState(1);
    EXPECT_EQ(w.road->GetScale(4, 40, 9), a);
}

TEST(RoadManager, DrawsAfterATowerGoOnWithTheSequence) {
    // Were the wave's re-seeding undone by the seed alone, the generator would start over at every
    // floor, and what follows the tower would repeat the sequence's first draws.
    TowerWorld w;
    SceneObject* shape = w.Figure("Figure_New_5", 6);
    Random::InitState(99);
    std::vector<int> opening;
    for (int i = 0; i < 12; ++i) opening.push_back(Random::Range(0, 1000000));

    Random::InitState(99);
    w.road->RoadMade(1, TestPalette(), shape);
    EXPECT_EQ(Random::seed(), 99u);
    std::vector<int> after;
    for (int i = 0; i < 5; ++i) after.push_back(Random::Range(0, 1000000));
    for (size_t k = 0; k + after.size() <= opening.size(); ++k)
        EXPECT_FALSE(std::equal(after.begin(), after.end(), opening.begin() + static_cast<long>(k))) << k;
}

TEST(RoadManager, AnAllWallMaskKeepsAFreeEntry) {
    TowerWorld w;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Random::InitState(seed);
        std::vector<int> mask(10, 0);
        // Low in the tower: exactly one way through.
        w.road->FillArrayWall(mask, 8, 100, 0.75f);
        int free = 0;
        for (int i = 0; i < 8; ++i) free += mask[static_cast<size_t>(i)] == 0 ? 1 : 0;
        EXPECT_EQ(free, 1) << "seed " << seed;
        EXPECT_EQ(mask[8], 0);
        EXPECT_EQ(mask[9], 0);

        // High in the tower: a second way, not next to the first (or beyond the ring).
        std::fill(mask.begin(), mask.end(), 0);
        w.road->FillArrayWall(mask, 8, 100, 0.25f);
        std::vector<int> freeAt;
        for (int i = 0; i < 8; ++i)
            if (mask[static_cast<size_t>(i)] == 0) freeAt.push_back(i);
        ASSERT_GE(freeAt.size(), 1u) << "seed " << seed;
        ASSERT_LE(freeAt.size(), 2u) << "seed " << seed;
        if (freeAt.size() == 2) {
            EXPECT_GT(freeAt[1] - freeAt[0], 1) << "seed " << seed;
        }
    }
    // No chance of walls: nothing but free entries.
    std::vector<int> mask(10, 1);
    w.road->FillArrayWall(mask, 6, 0, 0.1f);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(mask[static_cast<size_t>(i)], 0);
    // A count past the mask only fills the mask.
    w.road->FillArrayWall(mask, 25, 100, 0.9f);
    EXPECT_EQ(std::count(mask.begin(), mask.end(), 0), 1);
}

TEST(RoadManager, TopFigurePosSkipsSmashedAndHiddenFloors) {
    TowerWorld w;
    SceneObject* shape = w.Figure("Figure_New_5", 6);
    w.road->RoadMade(1, TestPalette(), shape);
    std::vector<SceneObject*> floors = w.Floors();
    EXPECT_TRUE(Vector3::Approximately(w.road->TopFigurePos(), floors[0]->transform().position()));

    // A smashed floor has given its parts away; it stays a second before it goes.
    while (floors[0]->childCount() > 0) floors[0]->GetChild(0)->SetParent(w.tower);
    EXPECT_TRUE(Vector3::Approximately(w.road->TopFigurePos(), floors[1]->transform().position()));
    floors[1]->SetActive(false);
    EXPECT_TRUE(Vector3::Approximately(w.road->TopFigurePos(), floors[2]->transform().position()));

    for (SceneObject* f : floors) f->SetActive(false);
    w.parts->GetChild(w.parts->childCount() - 1)->SetActive(false);  // the finish ring
    EXPECT_EQ(w.road->TopFigurePos(), Vector3::zero());
}

TEST(RoadManager, UpdateVisibleAndHideUnvisibleWorkInChildOrder) {
    TowerWorld w;
    SceneObject* shape = w.Figure("Figure_New_5", 4);
    w.road->RoadMade(1, TestPalette(), shape);
    std::vector<SceneObject*> floors = w.Floors();
    w.road->UpdateVisible();
    EXPECT_TRUE(floors[30]->activeSelf());
    EXPECT_FALSE(floors[31]->activeSelf());
    w.road->UpdateVisible();
    EXPECT_TRUE(floors[31]->activeSelf());
    // A floor switched on late wakes then, with its parts in the physics world.
    EXPECT_TRUE(floors[31]->GetChild(0)->GetComponent<MeshCollider>()->inWorld());

    w.road->HideUnvisible();
    for (size_t k = 0; k < floors.size(); ++k) EXPECT_EQ(floors[k]->activeSelf(), k < 30) << k;

    w.road->Clear();
    w.engine.Frame();
    EXPECT_EQ(w.parts->childCount(), 0u);
}

TEST(RoadManager, ShortTowersAndMissingDataBuildWhatTheyCan) {
    TowerWorld w;
    SceneObject* shape = w.Figure("Figure_New_5", 4);
    // The empty top is built whole even past the tower's length, and its last place is not kept:
    // the ring is one spacing below the origin.
    w.road->roadSetting = {ManageRoadSettings{3, 5, 10, 50, 6, 20, 5}};
    EXPECT_EQ(w.road->RoadMade(1, TestPalette(), shape), 3);
    EXPECT_EQ(w.Floors().size(), 5u);
    SceneObject* ring = w.parts->GetChild(w.parts->childCount() - 1);
    EXPECT_EQ(ring->name(), "FinishCircle");
    EXPECT_NEAR(ring->transform().localPosition().y, -0.28f, 1e-5f);

    // Runs that can never have a floor end the tower instead of looping.
    w.road->roadSetting = {ManageRoadSettings{20, 2, 10, 50, 0, 0, 0}};
    EXPECT_EQ(w.road->RoadMade(1, TestPalette(), shape), 20);
    w.engine.Frame();
    EXPECT_EQ(w.Floors().size(), 2u);

    // No template: nothing is built.
    EXPECT_EQ(w.road->RoadMade(1, TestPalette(), nullptr), 0);
    w.engine.Frame();
    EXPECT_EQ(w.parts->childCount(), 0u);
}

}  // namespace
}  // namespace gameplaytest
