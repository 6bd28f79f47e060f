#pragma once
// The level designers' scene "Diagnostics": the "Play" scene's tower of a chosen level, with no pages
// over it, under a camera that orbits the tower, and an immediate-mode window to pick the level,
// plus the pop-up that names what was built.

#include <string>

#include "platform/core/Engine.h"
#include "screens/GamePopUpManage.h"

namespace spindle {

class DiagnosticsManager : public engine::ComponentT<DiagnosticsManager> {
public:
    float orbitSpeed = 20;  // degrees a second
    float radius = 4.2f;
    float height = 2.6f;

    // Builds the tower of `level` (the player's stored level is left as it was).
    void BuildLevel(int level);
    int Level() const { return level; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void DrawWindow();

    int level = 1;
    float angle = 0;
    int drawer = -1;
    GamePopUpManage popUp;
};

// The scene: "Play", then the designer's view over it.
void BuildDiagnosticsScene();

}  // namespace spindle
