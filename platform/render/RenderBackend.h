#pragma once
// What RenderSystem asks of a backend. Both get the same FramePlan; GL draws and presents it, the
// null backend draws nothing.

#include <functional>
#include <string>
#include <vector>

#include "platform/render/FramePlan.h"
#include "platform/render/GlProfile.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Whether Render must build a plan every frame (GL) or only when counts are asked for (null).
    virtual bool drawsFrames() const = 0;
    // Draws `plan`, runs the immediate-mode drawers on top, and presents.
    virtual void Draw(const FramePlan& plan, const std::vector<std::function<void()>>& immediateDrawers) = 0;
    // Shows what the last Draw drew, when that is still waiting to be shown (a frame left undrawn
    // as unchanged shows its predecessor, which is the same picture).
    virtual void Present() {}
    virtual void ProcessEvent(const SDL_Event& /*e*/) {}
    virtual bool Screenshot(const std::string& /*pngPath*/) { return false; }
    virtual SDL_Window* window() const { return nullptr; }
    // The window's size in window coordinates (what mouse events report).
    virtual void windowSize(int& w, int& h) const = 0;
    // The world lit per pixel rather than per vertex.
    virtual void SetPerPixelLighting(bool /*perPixel*/) {}
    virtual bool immediateModeWantsPointer() const { return false; }
    virtual bool immediateModeWantsKeyboard() const { return false; }
    // The OpenGL it draws with.
    virtual GlProfile profile() const { return GlProfile::Desktop; }
};

}  // namespace engine
