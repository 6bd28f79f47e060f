#include "scenes/TowerReadout.h"

#include <algorithm>
#include <cmath>

#include "gameplay/BallManager.h"
#include "gameplay/BallMovingManager.h"
#include "gameplay/FigureManager.h"
#include "gameplay/FigurePartManager.h"
#include "gameplay/FinisherLineManage.h"
#include "gameplay/GameManager.h"
#include "gameplay/RoadManager.h"
#include "gameplay/RotationPartManage.h"
#include "gameplay/ShootBallManager.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/SphereCollider.h"

namespace spindle {

namespace {

using engine::Vector3;

// The angle of a horizontal direction about the axis: from +z toward +x.
float AngleOf(const Vector3& d) {
    return std::atan2(d.x, d.z);
}

// The sense in which a positive turn about y carries the angles (+1 or -1).
float TurnSense() {
    static const float sense =
        AngleOf(engine::Quaternion::Euler(0, 90, 0) * Vector3::forward()) > 0 ? 1.0f : -1.0f;
    return sense;
}

}  // namespace

bool ReadTower(int floors, engine::TowerView& view) {
    const GameManager* gm = GameManager::Instance();
    const BallMovingManager* motion = gm ? gm->ballMoving.get() : nullptr;
    const RoadManager* road = gm ? gm->roadBuilderObj.get() : nullptr;
    engine::SceneObject* parts = road ? road->partObj.get() : nullptr;
    if (!motion || !parts) return false;

    view.smashed = gm->smashed();
    view.finished = gm->finished();
    view.dead = motion->isDead();
    view.stopped = motion->isStopped();
    view.driven = motion->isMoved();
    view.speed = motion->velSpeed;

    const engine::Transform& ball = motion->transform();
    view.ballPosition = ball.position();
    const Vector3 axis = parts->transform().position();
    const Vector3 out = view.ballPosition - axis;
    const float distance = std::sqrt(out.x * out.x + out.z * out.z);
    view.ballAngle = AngleOf(out);
    view.ballBottom = view.ballPosition.y;
    view.ballHalfWidth = 0;
    if (const auto* collider = motion->GetComponent<engine::SphereCollider>()) {
        const Vector3 s = ball.lossyScale();
        const float r = collider->radius() * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        view.ballBottom = ball.TransformPoint(collider->center()).y - r;
        view.ballHalfWidth = distance > r ? std::asin(r / distance) : engine::Mathf::PI;
    }
    const BallManager* look = motion->GetComponent<BallManager>();
    view.fire = look && look->IsFireMode();
    const ShootBallManager* meter = gm->fireMeter();
    view.fireLeft = view.fire && meter && meter->shootSpeed > 0 ? meter->GiveFill() / meter->shootSpeed : 0;

    const auto* turn = parts->GetComponent<RotationPartManage>();
    view.spin = turn ? turn->speed * TurnSense() : 0;

    // The floors' records (and their parts' lists) are kept from the last reading and written
    // over: the view is read every frame.
    size_t used = 0;
    const float offSide = road->offSide > 0 ? road->offSide : 1.0f;
    for (const auto& child : parts->children()) {
        if (static_cast<int>(used) >= floors) break;
        engine::SceneObject* o = child;
        // Floors past the top 30 wait switched off; the tower is built top first.
        if (!o || !o->activeSelf()) break;
        const FigureManager* figure = o->GetComponent<FigureManager>();
        if (!figure || figure->IsKilled() || o->children().empty()) continue;
        if (used == view.floors.size()) view.floors.emplace_back();
        engine::TowerFloor& f = view.floors[used++];
        f.parts.clear();
        f.transform = &o->transform();
        f.Forget();
        f.index = static_cast<int>(std::lround(-o->transform().localPosition().y / offSide));
        const float half = engine::Mathf::PI / static_cast<float>(std::max(1, figure->partCnt));
        // A part's world turn is its floor's turn and its own, as its transform would work it out,
        // without the rest of its world pose (the parts' own matrices are not otherwise needed in a
        // frame).
        for (const auto& p : o->children()) {
            const FigurePartManager* part = p ? p->GetComponent<FigurePartManager>() : nullptr;
            if (!part) continue;
            f.parts.emplace_back(half, part->IsWall(), &o->transform(), p->transform().localRotation());
        }
    }
    view.floors.resize(used);
    // The finish ring is the tower's last child.
    const engine::SceneObject* last = parts->children().empty() ? nullptr : parts->children().back();
    view.hasFinish = last && last->activeSelf() && last->GetComponent<FinisherLineManage>();
    view.finishTop = view.hasFinish ? last->transform().position().y : 0;
    return true;
}

}  // namespace spindle
