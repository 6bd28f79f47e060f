#pragma once
// The renderer of the running engine: draws the world through the main camera, then the
// interface's draw list, then Dear ImGui, once per frame in the engine's render step, on one of
// two backends. GL opens an SDL2 window (portrait, resizable; the 1080x1920 logical screen is
// scaled to fit with letterbox bars) with an OpenGL 3.3 core or ES 3.0 context and presents at the end of
// each Render; the main loop paces frames. Null draws nothing and counts what GL would draw, from
// the same batching code: it builds a frame's plan only when its counts are asked for, from the
// state the last frame left, so headless runs pay nothing for it.
//
// Backdrop: the scene's background is a sprite renderer with a background-gradient material (see
// SpriteRenderer): drawn first over the whole view, "_Color0" at the top to "_Color1" at the
// bottom, times its sprite scaled to cover. Without one the main camera's colour clears the view.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/EngineSystem.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/FramePlan.h"
#include "platform/render/GlProfile.h"
#include "platform/render/UiAtlas.h"
#include "platform/render/UiDrawList.h"
#include "platform/render/WindowState.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

class Engine;
class RenderBackend;

struct RenderWindowOptions {
    // The picture's size; a visible window opens smaller when its display cannot hold it.
    int width = 540, height = 960;
    std::string title = "Spindle Crash 3D";
    bool vsync = true;
    GlProfile profile = GlProfile::Desktop;
    // Where a visible window reopens (the last launch's state); none: at its first size.
    std::optional<WindowState> place;
    // Called once the window system is up, before the window opens: what may start a thread of
    // its own starts here. Bringing the window system up may fork a helper process (the desktop
    // bus's launcher), and a thread busy in the allocator at that moment would leave the child
    // holding its lock.
    std::function<void()> onWindowSystemStarted;
};

class RenderSystem : public EngineSystem {
public:
    enum class Backend {
        Null,
        Gl,
        GlOffscreen
    };  // GlOffscreen: SDL's offscreen video driver, no visible window
    // Defined beside the class (a nested struct with member defaults cannot be a default argument
    // of its own class's functions); the name reads the same.
    using WindowOptions = RenderWindowOptions;

    RenderSystem();
    ~RenderSystem() override;

    // Installs the renderer into the engine (as its system) and, for Gl/GlOffscreen, opens the
    // window and the context of `options.profile` (a desktop context that cannot be had falls back
    // to OpenGL ES, with one warning). Returns nullptr (and logs one error) when the GL backend
    // cannot start; the caller then installs Null. Installing again replaces the backend.
    static RenderSystem* Install(Engine& engine, Backend backend, const WindowOptions& options = {});
    // The current engine's renderer, or nullptr.
    static RenderSystem* Get();
    Backend backend() const { return backend_; }
    // The OpenGL the GL backend drew with (Desktop for Null).
    GlProfile glProfile() const;

    // Called in Render to fill this frame's UI geometry, drawn on top of the world.
    void SetOverlay(std::function<void(UiDrawList&)> build) { overlay_ = std::move(build); }
    // Dear ImGui calls, once per frame (GL only).
    int AddImmediateModeDrawer(std::function<void()> draw);
    void RemoveImmediateModeDrawer(int id);
    // Window resize, Dear ImGui input (GL only; no-op for Null).
    void ProcessEvent(const SDL_Event& e);
    // Window pixels (top-left origin) -> canvas pixels of the 1080x1920 logical screen
    // (bottom-left origin), through the letterbox fit.
    Vector2 WindowToCanvas(int windowX, int windowY) const;
    // The letterboxed view inside the window, in window pixels (top-left origin).
    Rect viewport() const;
    // PNG (stb_image_write) of the last drawn frame; false on Null or before the first frame.
    bool Screenshot(const std::string& pngPath);
    // Headless runs with a GL backend draw only when a screenshot is asked for (the state the last
    // frame left), so a scripted run pays for the frames it shows and no others.
    void SetDrawOnDemand(bool onDemand) { drawOnDemand_ = onDemand; }
    // While on, a frame that would draw the very picture of the last one drawn (nothing moved,
    // nothing changed, no developer window open) is not drawn again: the window keeps showing it.
    // For a window the player is not looking at (unfocused), which then costs next to nothing.
    void SetSkipUnchangedFrames(bool skip) { skipUnchanged_ = skip; }
    // The next frame is drawn whatever it shows (the window's pixels were lost: uncovered, say).
    void Invalidate() { lastDrawn_.reset(); }
    // Frames the backend drew: those left undrawn as unchanged are not counted.
    int64_t framesDrawn() const { return framesDrawn_; }
    // What the renderer was installed with.
    const WindowOptions& windowOptions() const { return windowOptions_; }
    // Lighting worked out per pixel (sharper highlights on coarse models) instead of per vertex,
    // the default, which spares a software rasteriser or a weak GPU much of its fragment work. A
    // quality setting (the quality levels' multisampling and render scale are the others);
    // double-sided surfaces are always lit per pixel.
    void SetPerPixelLighting(bool perPixel);
    bool perPixelLighting() const { return perPixel_; }

    // A hit-stop: the world is drawn as it stands now for the next `seconds` of real time while
    // the game goes on underneath (its time and scale untouched); the interface keeps drawing
    // live over it. A later call extends or restarts the hold.
    void HoldWorld(float seconds);
    bool holdingWorld() const;

    using Stats = FrameStats;  // drawCalls, triangles, instances
    // Counted by both backends, Null included (Dear ImGui's own calls are not counted).
    const Stats& lastFrame() const;
    // Whether what frames show is seen at all: drawn by the backend, or counted (a headless
    // renderer whose figures have been read). A headless run that never reads them shows nothing,
    // and work that only makes pictures may be left out.
    bool framesSeen() const;
    // The frames' figures are to be read (a headless run with --stats): they are seen from the
    // first frame on, so that the first one counted shows what the later ones do.
    void CountFrames() { counted_ = true; }
    SDL_Window* window() const;
    // Dear ImGui is using the pointer or keyboard this frame: the game should not take that input.
    bool immediateModeWantsPointer() const;
    bool immediateModeWantsKeyboard() const;

    void Render() override;

private:
    void BuildPlan() const;

    Backend backend_ = Backend::Null;
    std::unique_ptr<RenderBackend> impl_;
    std::function<void(UiDrawList&)> overlay_;
    std::map<int, std::function<void()>> drawers_;
    int nextDrawer_ = 1;
    mutable UiDrawList ui_;
    mutable UiAtlas atlas_;
    mutable FrameBuilder builder_;
    mutable FramePlan plan_;
    mutable int64_t planFrame_ = -1;  // the frame the plan describes
    mutable bool counted_ = false;    // lastFrame has been read
    int64_t renderedFrame_ = -1;      // the last frame Render ran in
    int64_t drawnFrame_ = -1;         // the last frame drawn on demand
    bool drawOnDemand_ = false;
    bool perPixel_ = false;
    double holdUntil_ = -1;  // real time the held world is let go
    bool skipUnchanged_ = false;
    std::optional<uint64_t> lastDrawn_;  // the digest of the last frame drawn, while skipping
    bool presentedUndrawn_ = false;      // the last frame was left undrawn
    int64_t framesDrawn_ = 0;
    WindowOptions windowOptions_;
    void Draw();
};

}  // namespace engine
