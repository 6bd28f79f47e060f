#pragma once
// Keeps the ball in sight: smashed parts flying between the camera and the ball fade out (each
// part's own renderer alpha, so the floors' shared materials stay as they are) and come back
// once they have passed. It watches only the parts that have left their floor, which fall free
// beside the tower's floors under the tower's object.

#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"

namespace spindle {

class BallSightManager : public engine::ComponentT<BallSightManager> {
public:
    engine::Ref<engine::SceneObject> ball;   // the ball's root
    engine::Ref<engine::SceneObject> tower;  // where smashed parts fall free
    float ballRadius = 0.16f;  // the ball's sphere, and the clearance kept round the line of sight
    float faded = 0.18f;       // the alpha of a part in the way
    float fadeSpeed = 8;       // alpha per second, in and out

    void Update() override;

private:
    // A part watched since it left its floor: its renderer, how far its mesh's box reaches from its
    // origin in its own space (the box's centre and corner), and the alpha last given, so that the
    // frames of its flight look up none of them again and touch the renderer only to change it. The object is
    // known by its address and its instance id together (a new object may take a freed one's address). Kept
    // in the order of the tower's children.
    struct Watched {
        const engine::SceneObject* object = nullptr;
        uint64_t id = 0;
        engine::Ref<engine::MeshRenderer> renderer;
        float reach = 0;
        float alpha = 1;
        // The sphere round its origin that holds its grown box, for its scale and the tower's
        // stretch as they were when it was worked out.
        engine::Vector3 scale{0, 0, 0};
        float stretch = 0, radius = 0;
    };
    std::vector<Watched> watched_;
};

}  // namespace spindle
