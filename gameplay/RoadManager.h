#pragma once
// The tower builder: a vertical stack of floors, each a copy of the level's figure template set up
// as a ring of parts, coloured from the palette's top colour to its bottom colour, with wall parts
// placed by a random mask whose density changes in runs, twisted by a fixed angle per floor, gently
// swelling and narrowing along one smooth wave, and closed by a finish ring around a central pipe.
// Only the top 30 floors start switched on; each smashed floor switches on the next.
//
// Floors are built in partObj's space along its downward axis: floor k sits offSide x k below floor 0.

#include <vector>

#include "gameplay/ColorSkinManger.h"
#include "gameplay/ManageRoadSettings.h"
#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"

namespace spindle {

class FigureManager;

class RoadManager : public engine::ComponentT<RoadManager> {
public:
    // Floors switched on when a tower is built.
    static constexpr int kVisibleFloors = 30;
    // Length of the wall mask, and so the most parts a figure may have.
    static constexpr int kMaskLength = 10;

    engine::Ref<engine::SceneObject> objPref;                    // not used by the builder
    std::vector<engine::Ref<engine::SceneObject>> finishCircle;  // finish ring templates
    engine::Ref<engine::SceneObject> pipeObj;           // the central pipe (height 2 around its centre)
    engine::Ref<engine::SceneObject> partObj;           // parent of the floors and the finish ring
    int lvlSelect = -1;                                 // layout override for testing; -1 chooses by level
    float offSide = 0.28f;                              // vertical distance between floors
    float rotation = 2;                                 // twist per floor, radians
    std::vector<ManageRoadSettings> roadSetting;        // layouts of the first levels, two levels each
    std::vector<ManageRoadSettings> roadRotateSetting;  // layouts used in turn after them

    // Clears the old tower and builds the tower of level lvl from figShape in colSkin; returns the
    // number of floors (the finish ring not counted). Without a template nothing is built and 0 is
    // returned.
    int RoadMade(int lvl, const ColorSkinManger& colSkin, engine::SceneObject* figShape);
    // The layout of level i. Past the first list the records of the second are used in turn, each
    // lengthened to 100 + 2 j floors (at most 200); the chosen record itself is overwritten.
    ManageRoadSettings GetSettings(int i);
    // Builds len floors from floor i of a tower of fullLen floors with wall chance fill (percent);
    // returns the local position of the last floor built (zero when len is 0).
    engine::Vector3 MadeSector(int i, int len, int fullLen, int lvlNo, int fill, const engine::Color& col1,
                               const engine::Color& col2, const engine::Color& colW);
    // A copy of the current template under partObj at local `pos`, turned `rot` radians about y.
    FigureManager* MakeFigure(const engine::Vector3& pos, float rot);
    // The finish ring: a random template of finishCircle under partObj at local `pos`, coloured col.
    void MakeEnd(const engine::Vector3& pos, const engine::Color& col);
    // Fills the first cnt entries of the wall mask: 1 (wall) with chance fillPer percent. A mask of
    // all walls gets one free entry back; in the upper half of the tower (depth < 0.5) a ring of 4 or
    // more parts with a single free entry gets a second one, not next to the first where it can.
    void FillArrayWall(std::vector<int>& list, int cnt, int fillPer, float depth);
    // The size of floor i of cnt in level lvl: one smooth wave between 0.9 and 1.1 along the tower,
    // the same for every build of the level. Leaves the global random sequence exactly as it was.
    float GetScale(int i, int cnt, int lvl);
    // Switches on the first switched-off floor.
    void UpdateVisible();
    // World position of the first switched-on floor that still has parts; zero when there is none.
    engine::Vector3 TopFigurePos() const;
    // Switches off every floor from index 30 on.
    void HideUnvisible();
    // Destroys every floor and the finish ring.
    void Clear();

    // The wall mask of the run being built (10 entries).
    const std::vector<int>& mask() const { return cntMask; }

    void OnCreate() override;

private:
    std::vector<int> cntMask;
    engine::Ref<engine::SceneObject> shapeCurrent;
};

}  // namespace spindle
