// The round on the real "Play" scene with the tower's parts grouped per floor in the physics world
// (the default) and with every part an object of its own (the world's former way): the same
// floors smashed in the same frames, the same walls met, the same finish, the same log.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/GameManager.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/round/RoundWorld.h"

namespace {

using namespace engine;
using roundtest::QuickFire;
using roundtest::Round;

struct Played {
    std::vector<std::string> log;     // every log line of the round, in order
    std::vector<std::string> events;  // "frame: smashed N" and the end, as the round saw them
    int smashed = 0, floors = 0, groups = 0;
    bool finished = false, dead = false;
};

// Level 1 from a fresh store: Play, then the finger held down to the end of the round, with fire
// mode from the first floor on (`fire`: it burns through the walls to the finish) or without it
// (the first wall met kills once its grace is over).
Played Play(bool grouped, bool fire) {
    Round r(false, grouped);
    if (fire) QuickFire(r, 0);
    r.Play();
    r.log.Clear();
    const int groups = r.engine->System<PhysicsWorld>().stats().groups;
    r.Finger(true);
    Played p;
    p.groups = groups;
    int smashed = 0;
    const auto over = [&] { return r.game()->finished() || r.motion()->isDead(); };
    for (int frame = 0; frame < 60 * 30 && !over(); ++frame) {
        r.Frame();
        if (r.game()->smashed() != smashed) {
            smashed = r.game()->smashed();
            p.events.push_back(std::to_string(frame) + ": smashed " + std::to_string(smashed));
        }
    }
    p.events.push_back(std::to_string(r.engine->clock().frameCount) + (over() ? ": over" : ": going"));
    for (const auto& rec : r.log.records()) p.log.push_back(rec.text);
    p.smashed = r.game()->smashed();
    p.floors = r.game()->floors();
    p.finished = r.game()->finished();
    p.dead = r.motion()->isDead();
    return p;
}

TEST(RoundGroupedPhysics, FireToTheFinishAndAWallThatKillsPlayTheSameGroupedOrNot) {
    // The first round in a process draws differently from the later ones (state the game keeps
    // across scenes, such as the shared wall material): one round first, so both compared rounds
    // start alike.
    Play(true, true);
    for (bool fire : {true, false}) {
        SCOPED_TRACE(fire ? "fire mode to the finish" : "held onto the first wall");
        const Played single = Play(false, fire);
        const Played grouped = Play(true, fire);
        // What the round always gave: in fire mode every floor smashed and the finish reached;
        // without it, some floors smashed and the ball dead on a wall before the finish.
        if (fire) {
            EXPECT_TRUE(single.finished);
            EXPECT_EQ(single.smashed, single.floors);
        } else {
            EXPECT_TRUE(single.dead);
            EXPECT_GT(single.smashed, 0);
            EXPECT_LT(single.smashed, single.floors);
        }
        EXPECT_EQ(single.groups, 0);
        EXPECT_GT(grouped.groups, 0);
        EXPECT_EQ(grouped.events, single.events);
        EXPECT_EQ(grouped.log, single.log);
        EXPECT_EQ(grouped.finished, single.finished);
        EXPECT_EQ(grouped.dead, single.dead);
    }
}

}  // namespace
