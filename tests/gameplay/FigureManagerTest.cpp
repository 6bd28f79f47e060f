/*
 * Checks how a floor grows from one template part into a full ring and how a mask turns ring
 * copies into walls. Each test builds a TowerWorld, makes a figure template with a part count, and
 * instantiates a live floor from it. ColorSets or FigureMaskSet then builds the ring copies and
 * assigns colours, materials, walls and the star. The tests read the result through ringCopies,
 * which leaves out the first part; that one comes from ObjFind.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GameplayTestScene.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "progress/ManageStat.h"

namespace gameplaytest {
namespace {

// A live floor copied from a template, as the tower builder makes it.
FigureManager* Floor(TowerWorld& w, SceneObject* shape) {
    // The returned manager belongs to the copied object, so it is usable only while the world
    // passed in is alive.
    SceneObject* f = Instantiate(*shape, w.parts);
    return f->GetComponent<FigureManager>();
}

// The angle (degrees, 0..360) about the vertical of a part's outward axis (its local y).
float RingAngle(const SceneObject* part) {
    Vector3 out = part->transform().rotation() * Vector3::up();
    // The angle is 0 along +z and grows towards +x. atan2 gives -180 to 180, and adding 720 makes
    // that positive before fmod: an axis along -x gives -90, then 630, then 270.
    return std::fmod(std::atan2(out.x, out.z) * 57.29578f + 720.0f, 360.0f);
}

TEST(FigureManager, AnEightPartRingHasSevenCopiesAtFortyFiveDegreeSteps) {
    TowerWorld w;
    FigureManager* f = Floor(w, w.Figure("Figure_New_5", 8));
    // Capturing starts after the floor is made, so the counts below cover only the colouring.
    LogCapture log;
    f->ColorSets({0.2f, 0.9f, 0.4f, 1});
    ASSERT_EQ(f->sceneObject()->childCount(), 8u);
    // This has to be an ASSERT, since the loop below indexes seven copies.
    ASSERT_EQ(f->ringCopies().size(), 7u);
    const float first = RingAngle(f->ObjFind());
    for (size_t i = 0; i < 7; ++i) {
        const SceneObject* copy = f->ringCopies()[i]->sceneObject();
        EXPECT_EQ(copy, f->sceneObject()->GetChild(i + 1));
        // Adding 360 keeps the difference positive: with the first part at 300 and the last copy
        // at 255, -45 becomes 315, which is 7 steps of 45.
        EXPECT_NEAR(std::fmod(RingAngle(copy) - first + 360.0f, 360.0f), 45.0f * (i + 1), 0.01f) << i;
        EXPECT_EQ(copy->name(), "Part");
    }
    EXPECT_EQ(log.Count("PartCount8"), 7u);
    EXPECT_EQ(log.Count("MeshRenderer::"), 1u);
    // Every part shows the floor colour, the copies through the first part's materials.
    for (FigurePartManager* p : PartsOf(f->sceneObject()))
        for (int slot = 0; slot < 2; ++slot)
            EXPECT_TRUE(
                Color::Approximately(p->meshR->sharedMaterialAt(slot)->color(), {0.2f, 0.9f, 0.4f, 1}));
    // ColorSets takes only the floor colour; col2 holds the wall colour, which FigureMaskSet sets.
    EXPECT_TRUE(Color::Approximately(f->col2, Color::black()));
    // A second colouring builds no second ring.
    f->ColorSets({1, 1, 1, 1});
    EXPECT_EQ(f->sceneObject()->childCount(), 8u);
}

TEST(FigureManager, TheMaskMakesWallsOfTheCopiesAndPutsAStarOnAFreeOne) {
    TowerWorld w;
    FigureManager* f = Floor(w, w.Figure("Figure_New_5", 8));
    const Color floor{0.9f, 0.5f, 0.1f, 1}, wall{0.05f, 0.05f, 0.07f, 1};
    // Entry 7 has no copy to apply to; entries 8 and 9 neither.
    f->FigureMaskSet({1, 0, 1, 1, 0, 1, 1, 1, 1, 1}, floor, wall);
    const auto& copies = f->ringCopies();
    // Mask entry k belongs to copy k, so the first part has no entry. These are the first seven
    // entries, which leave only copies 1 and 4 free for the star.
    const std::vector<bool> walls{true, false, true, true, false, true, true};
    for (size_t k = 0; k < 7; ++k) {
        FigurePartManager* p = copies[k].get();
        EXPECT_EQ(p->IsWall(), walls[k]) << k;
        // The template's collider is a trigger. A wall turns it solid, while a free part keeps it
        // as a trigger.
        EXPECT_EQ(p->GetComponent<MeshCollider>()->isTrigger(), !walls[k]) << k;
        if (walls[k]) {
            // A wall's two slots differ: slot 0 is the material common to all walls, slot 1
            // carries the colour passed for this floor.
            EXPECT_EQ(p->meshR->sharedMaterialAt(0), FigurePartManager::SharedWallMaterial());
            EXPECT_TRUE(Color::Approximately(p->meshR->sharedMaterialAt(1)->color(), wall));
        } else {
            EXPECT_TRUE(Color::Approximately(p->meshR->sharedMaterialAt(0)->color(), floor));
        }
    }
    // The first part stays free and starless; exactly one free copy has the star.
    FigurePartManager* first = f->ObjFind()->GetComponent<FigurePartManager>();
    EXPECT_FALSE(first->IsWall());
    EXPECT_FALSE(first->isStar);
    // Either free copy may get the star, so the test counts stars and checks their place instead
    // of expecting a fixed index.
    int stars = 0;
    for (size_t k = 0; k < 7; ++k)
        if (copies[k]->isStar) {
            ++stars;
            EXPECT_FALSE(walls[k]);
            ASSERT_TRUE(copies[k]->starObj);
            EXPECT_EQ(copies[k]->starObj->parent(), copies[k]->sceneObject());
        }
    EXPECT_EQ(stars, 1);
    EXPECT_TRUE(Color::Approximately(f->col1, floor));
    EXPECT_TRUE(Color::Approximately(f->col2, wall));
}

TEST(FigureManager, AllWallCopiesLeaveTheFirstPartFreeAndNoStar) {
    TowerWorld w;
    FigureManager* f = Floor(w, w.Figure("Figure_New_5", 5));
    // Five parts give four copies, so six of the ten entries go unused. Even a mask of nothing but
    // walls leaves one part open, because the first part is out of its reach.
    f->FigureMaskSet(std::vector<int>(10, 1), {1, 1, 0, 1}, {0, 0, 0, 1});
    for (const auto& c : f->ringCopies()) {
        EXPECT_TRUE(c->IsWall());
        EXPECT_FALSE(c->isStar);
    }
    EXPECT_FALSE(f->ObjFind()->GetComponent<FigurePartManager>()->IsWall());
    EXPECT_EQ(f->sceneObject()->GetComponentsInChildren<FigurePartManager>().size(), 5u);
}

TEST(FigureManager, EveryWallSharesTheMaterialOfTheFirstWallEverMade) {
    TowerWorld w;
    FigureManager* a = Floor(w, w.Figure("Figure_New_5", 4));
    FigureManager* b = Floor(w, w.Figure("Figure_New_6", 4));
    a->FigureMaskSet({1, 0, 0}, {1, 0, 0, 1}, {0.1f, 0.1f, 0.1f, 1});
    // The second floor has another template and another wall colour, so finding the same slot 0
    // material on both shows that it is shared across floors.
    b->FigureMaskSet({1, 1, 0}, {0, 1, 0, 1}, {0.3f, 0.2f, 0.2f, 1});
    std::shared_ptr<Material> shared = FigurePartManager::SharedWallMaterial();
    ASSERT_TRUE(shared);
    // rfind with position 0 can match only at the start, so this tests for the prefix.
    EXPECT_EQ(shared->name().rfind("n_", 0), 0u);
    EXPECT_EQ(a->ringCopies()[0]->meshR->sharedMaterialAt(0), shared);
    EXPECT_EQ(b->ringCopies()[1]->meshR->sharedMaterialAt(0), shared);
    // The trim keeps each wall's own colour.
    EXPECT_TRUE(
        Color::Approximately(b->ringCopies()[1]->meshR->sharedMaterialAt(1)->color(), {0.3f, 0.2f, 0.2f, 1}));
    // The floors' own parts were not recoloured by their walls.
    EXPECT_TRUE(Color::Approximately(a->ObjFind()->GetComponent<MeshRenderer>()->sharedMaterialAt(1)->color(),
                                     {1, 0, 0, 1}));
}

TEST(FigureManager, TheStarIsPlacedByTheLevelsTemplateName) {
    TowerWorld w;
    SceneObject* level1 = w.Figure("Figure_New_14", 6);
    SceneObject* holder = SceneObject::Create("Tables");
    // The list wraps by level, so level 1 picks entry 1 of the two, which is the template the
    // floor is made from.
    holder->AddComponent<FigureShapeManager>()->figureList = {w.Figure("Figure_New_1_GG", 6), level1};
    ManageStat::Instance()->LevelPlayPref(1);

    FigureManager* f = Floor(w, level1);
    // Six parts give five copies and only copy 2 is free, so the star's place is certain here.
    f->FigureMaskSet({1, 1, 0, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1});
    FigurePartManager* starred = f->ringCopies()[2].get();
    ASSERT_TRUE(starred->isStar);
    const Transform& star = starred->starObj->transform();
    // The offset is in the part's local space. The template part is scaled by 50, so 0.015 stands
    // for 0.75 in the world.
    EXPECT_TRUE(Vector3::Approximately(star.localPosition(), {0.0022f, 0.015f, 0}));
    EXPECT_LT(Quaternion::Angle(star.rotation(), Quaternion::Euler(0, 90, 90)), 0.01f);

    // The table by name.
    struct Row {
        const char* name;
        Vector3 at;
    };
    for (Row r : {Row{"Figure_New_1_GG", {0, 0.013f, 0}}, Row{"Figure_New_2", {-0.0012f, 0.02f, 0}},
                  Row{"Figure_New_3", {0, 0.018f, 0}}, Row{"Figure_New_13", {0, 0.011f, 0}},
                  Row{"Figure_New_11", {0, 0.013f, 0}}, Row{"Figure_New_6", {0, 0.012f, 0}},
                  Row{"Figure_New_9_GG", {0, 0.016f, 0}}, Row{"Figure_New_8_GG", {0, 0.023f, 0}}})
        EXPECT_TRUE(Vector3::Approximately(*FigurePartManager::StarPosition(r.name), r.at)) << r.name;
    // A name without an entry gives an empty optional, not a default position.
    EXPECT_FALSE(FigurePartManager::StarPosition("Figure_New_99").has_value());
}

}  // namespace
}  // namespace gameplaytest
