#pragma once
// A floor of the tower: a figure whose children are its parts (FigurePartManager), a ring around the
// tower's axis. The figure template holds one part; when the tower builder colours a new floor, the
// figure copies that part around the ring, turns some copies into walls by a mask and puts a star
// on one free copy. A free part hit by the driven ball smashes the whole floor: its parts fly off
// as rigid bodies and the floor removes itself a second later.

#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace spindle {

class FigurePartManager;

class FigureManager : public engine::ComponentT<FigureManager> {
public:
    // The first figure created; later ones leave it.
    static FigureManager* Instance() { return _instance.get(); }

    int partCnt = 1;     // parts in the ring, the template's own included; at most 10
    engine::Color col1;  // the floor colour
    engine::Color col2 = engine::Color::black();             // the wall colour (black for a plain floor)
    engine::Ref<engine::SceneObject> star;                   // not used by the round
    std::vector<engine::Ref<FigurePartManager>> figSubList;  // parts add themselves at start
    // The look of the smash (SmashEffectManager), copied where the ball breaks through; none: the
    // parts fly without it.
    engine::Ref<engine::SceneObject> smashEffect;

    // A plain floor: colour c1, no walls, no star; builds the ring the first time.
    void ColorSets(const engine::Color& c1);
    // A walled floor: the ring in color1, copy k a wall in color2 where fig[k] is 1, and a star on
    // one free copy chosen at random. The first part is never a wall and never gets the star.
    void FigureMaskSet(const std::vector<int>& fig, const engine::Color& color1, const engine::Color& color2);
    // Colours the first part and copies it partCnt - 1 times around the vertical axis through the
    // figure, 360 / partCnt degrees apart.
    void FigureMakeObj(const engine::Color& col);
    // The first child (the template's part), or none.
    engine::SceneObject* ObjFind() const;
    // A free part of this floor was hit: the floor dies and the round scores it.
    void EnterTriggerFigure(FigurePartManager* figPart, const engine::Vector3& cnt);
    // Smashes the floor: every part is let go, flung outward and spun, taken out of the physics
    // (layer "KILLED", collider off) and handed to the tower so it falls free; parts go after 3 s,
    // the empty floor after 1 s. The smash effect bursts in the floor's colour under the ball.
    void FigureDie();
    // The wobble of a floor hit on a wall (with the "Ball2" thud), unless it is wobbling already.
    void FigureScaleEffect();
    bool IsKilled() const { return isKill; }
    // The copies made around the ring, in order of their angle (the first part is not among them).
    const std::vector<engine::Ref<FigurePartManager>>& ringCopies() const { return figurePart; }

    void OnCreate() override { _instance.ClaimIfEmpty(this); }

private:
    std::vector<engine::Ref<FigurePartManager>> figurePart;
    bool isKill = false;

    static inline engine::InstanceSlot<FigureManager> _instance;
};

}  // namespace spindle
