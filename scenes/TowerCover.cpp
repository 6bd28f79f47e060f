#include "scenes/TowerCover.h"

#include <algorithm>

#include "gameplay/FigureManager.h"
#include "gameplay/FigurePartManager.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"

namespace spindle {

namespace {
// A little past the part's half arc: its outer side still shows while any of it turns toward the
// camera.
constexpr float kSpreadMargin = 4;
}  // namespace

void TowerCover::Update() {
    // The marks are read by drawing alone: a headless run that shows nothing needs none.
    if (const engine::RenderSystem* renderer = engine::RenderSystem::Get();
        renderer && !renderer->framesSeen())
        return;
    bool coveredFromAbove = false;
    for (engine::SceneObject* floor : sceneObject()->children()) {
        // Floors past the top ones wait switched off, and the finish ring follows the floors.
        if (!floor || !floor->activeSelf()) break;
        const FigureManager* figure = floor->GetComponent<FigureManager>();
        if (!figure) break;
        const float spread = 180.0f / static_cast<float>(std::max(1, figure->partCnt)) + kSpreadMargin;
        for (engine::SceneObject* part : floor->children()) {
            if (!part || !part->GetComponent<FigurePartManager>()) continue;
            auto* renderer = part->GetComponent<engine::MeshRenderer>();
            if (!renderer) continue;
            // A part's local y runs out along its middle.
            if (coveredFromAbove)
                renderer->ShowOnlyToward(engine::Vector3::up(), spread);
            else
                renderer->ShowFromEverySide();
        }
        // A smashed floor hands its parts to the tower as they fly: what is under it shows.
        coveredFromAbove = !figure->IsKilled() && !floor->children().empty();
    }
    // Parts flying free (two floors smashed in one frame hand over one still marked) are seen
    // from every side.
    if (engine::SceneObject* tower = sceneObject()->parent())
        for (engine::SceneObject* o : tower->children())
            if (o && o->GetComponent<FigurePartManager>())
                if (auto* renderer = o->GetComponent<engine::MeshRenderer>()) renderer->ShowFromEverySide();
}

}  // namespace spindle
