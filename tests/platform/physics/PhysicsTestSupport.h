#pragma once
// Shared pieces of the physics tests: a component that writes down the contact calls it gets, and
// the geometry of a tower part (a flat ring segment around the y axis).

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace physics_test {

using namespace engine;

// Lines "<this object> trigger <other collider's object>" and "<this object> collide <other
// collider's object>", optionally with the physics step's time in front.
class Recorder : public ComponentT<Recorder> {
public:
    explicit Recorder(std::vector<std::string>* l = nullptr, bool stamped = false) : log(l), stamp(stamped) {}

    std::vector<std::string>* log;
    bool stamp;
    std::function<void(Collider&)> onTrigger;
    std::function<void(const Collision&)> onCollision;
    std::vector<Collider*> triggerOthers;
    std::vector<Collision> collisions;

    void OnTriggerEnter(Collider& other) override {
        triggerOthers.push_back(&other);
        Write("trigger", other);
        if (onTrigger) onTrigger(other);
    }
    void OnCollisionEnter(const Collision& c) override {
        collisions.push_back(c);
        Write("collide", *c.collider);
        if (onCollision) onCollision(c);
    }

private:
    void Write(const char* what, const Collider& other) {
        if (!log) return;
        std::string line = sceneObject()->name() + " " + what + " " + other.sceneObject()->name();
        if (stamp)
            line = std::to_string(std::lround(Engine::Current().clock().fixedTime / Clock::kFixedDelta)) +
                   " " + line;
        log->push_back(line);
    }
};

// A flat annular sector centred on the +x axis: radii inner..outer, `degrees` wide, top face at
// y = 0 and `thickness` deep, with closed faces (usable as a hull or as triangles).
inline CollisionMeshPtr SectorMesh(float inner, float outer, float degrees, float thickness, int steps = 6) {
    auto m = std::make_shared<CollisionMesh>();
    m->name = "sector";
    auto idx = [](int i, int r, int y) { return static_cast<uint32_t>((i * 2 + r) * 2 + y); };
    for (int i = 0; i <= steps; ++i) {
        float a = (-degrees / 2 + degrees * i / steps) * 3.14159265f / 180.0f;
        for (float r : {inner, outer})
            for (float y : {0.0f, -thickness}) m->vertices.push_back({r * std::cos(a), y, r * std::sin(a)});
    }
    auto quad = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        m->indices.insert(m->indices.end(), {a, b, c, a, c, d});
    };
    for (int i = 0; i < steps; ++i) {
        quad(idx(i, 0, 0), idx(i, 1, 0), idx(i + 1, 1, 0), idx(i + 1, 0, 0));  // top
        quad(idx(i, 0, 1), idx(i + 1, 0, 1), idx(i + 1, 1, 1), idx(i, 1, 1));  // bottom
        quad(idx(i, 1, 0), idx(i, 1, 1), idx(i + 1, 1, 1), idx(i + 1, 1, 0));  // outer side
        quad(idx(i, 0, 0), idx(i + 1, 0, 0), idx(i + 1, 0, 1), idx(i, 0, 1));  // inner side
    }
    quad(idx(0, 0, 0), idx(0, 0, 1), idx(0, 1, 1), idx(0, 1, 0));
    quad(idx(steps, 0, 0), idx(steps, 1, 0), idx(steps, 1, 1), idx(steps, 0, 1));
    return m;
}

}  // namespace physics_test
