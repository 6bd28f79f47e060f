/*
 * Turns the play scene into a level viewer: canvases are switched off, the round is restarted at a
 * chosen level and the main camera swings round the tower every frame. The window's buttons feed
 * BuildLevel, which keeps the shown level in this component and lends it to the stored preference
 * just for the restart.
 */
#include "scenes/DiagnosticsManager.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "gameplay/GameManager.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "progress/ManageStat.h"
#include "scenes/PlayScene.h"

namespace spindle {

void DiagnosticsManager::Start() {
    // The designer looks at the tower: no pages, no play.
    for (engine::Canvas* canvas : engine::Engine::Current().FindComponents<engine::Canvas>())
        canvas->sceneObject()->SetActive(false);
    BuildLevel(ManageStat::Instance()->LevelPlayPref());
    if (engine::RenderSystem* renderer = engine::RenderSystem::Get())
        drawer = renderer->AddImmediateModeDrawer([this] { DrawWindow(); });
}

void DiagnosticsManager::OnDestroy() {
    // The drawer's lambda holds this component's pointer, so it has to go before the component
    // does. An id of -1 means that Start registered nothing.
    if (engine::RenderSystem* renderer = engine::RenderSystem::Get(); renderer && drawer >= 0)
        renderer->RemoveImmediateModeDrawer(drawer);
}

void DiagnosticsManager::BuildLevel(int wanted) {
    GameManager* round = GameManager::Instance();
    if (!round) return;
    // Levels start at 1: from level 5 the -10 button asks for -5 and gets 1.
    level = std::max(1, wanted);
    ManageStat* stat = ManageStat::Instance();
    const int stored = stat->LevelPlayPref();
    // Restart takes no level, so the wanted one goes in through the preference and the stored one
    // is put back straight after: with 12 stored, a request for 22 still leaves 12.
    stat->LevelPlayPref(level);
    round->Restart();
    stat->LevelPlayPref(stored);
    const std::string text =
        "Level " + std::to_string(level) + ": " + std::to_string(round->floors()) + " floors";
    engine::Log::Info("Diagnostics: " + text);
    popUp.PopUpVisible(text);
}

void DiagnosticsManager::Update() {
    angle += orbitSpeed * engine::Time::deltaTime();
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    // Round the tower's axis, looking at the floors under the ball.
    const float a = angle * engine::Mathf::Deg2Rad;
    const engine::Vector3 axis{0, -0.8f, 0.6f};
    engine::Transform& t = camera->sceneObject()->transform();
    t.SetPosition(axis + engine::Vector3(std::sin(a) * radius, height, -std::cos(a) * radius));
    const engine::Vector3 look = axis - t.position();
    // At angle 0 the look vector is (0, -2.6, 4.2), which gives a pitch of about 32 degrees
    // downwards and a yaw of 0.
    const float pitch =
        std::atan2(-look.y, std::sqrt(look.x * look.x + look.z * look.z)) * engine::Mathf::Rad2Deg;
    const float yaw = std::atan2(look.x, look.z) * engine::Mathf::Rad2Deg;
    t.SetRotation(engine::Quaternion::Euler(pitch, yaw, 0));
}

void DiagnosticsManager::DrawWindow() {
    // A fixed size: a window that sizes itself to its content is left out of its first frame, which
    // is the only frame of a headless screenshot.
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(250, 100), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Diagnostics", nullptr, ImGuiWindowFlags_NoCollapse)) {
        ImGui::Text("Level %d", level);
        if (ImGui::Button("-10")) BuildLevel(level - 10);
        ImGui::SameLine();
        if (ImGui::Button("-1")) BuildLevel(level - 1);
        ImGui::SameLine();
        if (ImGui::Button("+1")) BuildLevel(level + 1);
        ImGui::SameLine();
        if (ImGui::Button("+10")) BuildLevel(level + 10);
        ImGui::SliderFloat("orbit", &orbitSpeed, 0, 90);
    }
    // ImGui needs an End for every Begin, even when Begin returns false, so this stays outside the
    // if.
    ImGui::End();
    popUp.GamePopUp();
}

void BuildDiagnosticsScene() {
    // The play scene comes first, since Start looks for its canvases and its round.
    BuildPlayScene();
    engine::SceneObject::Create("Diagnostics")->AddComponent<DiagnosticsManager>();
}

}  // namespace spindle
