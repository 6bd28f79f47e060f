#pragma once
// The windowed backend: an SDL2 window with an OpenGL 3.3 core or OpenGL ES 3.0 context (through
// libepoxy; the same shaders and draw calls on both), Dear ImGui on top. A frame at the window's size
// is drawn straight into the window's back buffer; one that is multisampled or drawn smaller goes
// through off-screen targets into a kept colour buffer, which is copied to the window. The window
// shows each frame at the next frame's swap, so a screenshot can read the last frame until then.
// Meshes and textures are uploaded on first use and again when their version changes; copies of a
// mesh are drawn instanced.

#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/RenderBackend.h"
#include "platform/render/UiAtlas.h"
#include "platform/render/gl/WindowPlacement.h"

struct ImGuiContext;
typedef void* SDL_GLContext;

namespace engine {

struct RenderWindowOptions;

class GlBackend : public RenderBackend {
public:
    // Opens the window and the context the options ask for; a desktop context that cannot be had
    // is followed by a try at OpenGL ES (one warning says so). nullptr (with one error in the log)
    // when neither can be done.
    // A visible window opens where WindowPlacement puts it on the desktop's displays.
    static std::unique_ptr<GlBackend> Create(bool offscreenDriver, const RenderWindowOptions& options);
    // The usable area of each display, the primary one first.
    static std::vector<WindowPlacement::Area> UsableAreas();
    ~GlBackend() override;

    bool drawsFrames() const override { return true; }
    void Draw(const FramePlan& plan, const std::vector<std::function<void()>>& immediateDrawers) override;
    void Present() override;
    void SetPerPixelLighting(bool perPixel) override { perPixel_ = perPixel; }
    void ProcessEvent(const SDL_Event& e) override;
    bool Screenshot(const std::string& pngPath) override;
    SDL_Window* window() const override { return window_; }
    void windowSize(int& w, int& h) const override;
    bool immediateModeWantsPointer() const override;
    bool immediateModeWantsKeyboard() const override;
    GlProfile profile() const override { return profile_; }

private:
    GlBackend() = default;
    // `contextOnly` tells a failure after the window opened (the context refused) from one before.
    bool Init(bool offscreenDriver, const RenderWindowOptions& options, GlProfile profile, std::string& error,
              bool& contextOnly);
    bool BuildPrograms(std::string& error);
    void EnsureTargets(int w, int h);
    void DestroyTargets();

    struct GlMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        uint64_t version = 0;
        std::weak_ptr<Mesh> source;
    };
    struct GlTexture {
        GLuint id = 0;
        uint64_t version = 0;
        std::weak_ptr<Texture> source;
    };
    GlMesh* MeshFor(const std::shared_ptr<Mesh>& mesh);
    GLuint TextureFor(const std::shared_ptr<Texture>& texture);
    // The GL texture of an interface atlas page, its pictures copied in as their versions change.
    GLuint AtlasPageFor(const UiAtlas& atlas, int page);
    void Sweep();

    void SetBlend(BlendMode b);
    void BindTexture(GLint hasLoc, GLint alphaLoc, const std::shared_ptr<Texture>& texture);
    // The backdrop (gradient and pattern) is painted into a texture of the view's size only when
    // what it shows changes, and copied into each frame: a software rasteriser spends a third of
    // the shading of a full-screen gradient with a filtered pattern on the plain copy.
    void PaintBackdrop(const FramePlan& plan, int vw, int vh);
    void DrawBackground(int vx, int vy, bool behindScene);
    void DrawBatches(const std::vector<MeshBatch>& batches, bool opaquePass);
    void DrawTrails(const FramePlan& plan);
    void DrawUi(const UiDrawList& ui, const UiAtlas* atlas);
    void RunImmediateMode(const std::vector<std::function<void()>>& drawers, int dw, int dh);
    // The first OpenGL error of the run, logged once.
    void CheckGlError();
    void DropImmediateModeErrors();

    GlProfile profile_ = GlProfile::Desktop;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool videoStarted_ = false;
    ImGuiContext* imgui_ = nullptr;
    bool imguiReady_ = false;

    // The world's programs: lit per vertex (the default; "flat" for untextured surfaces) and per
    // pixel (a setting, and always for double-sided surfaces, whose back faces need the flipped
    // normal).
    struct WorldProgram {
        GLuint id = 0;
        GLint viewProj, lit, hasTexture, alphaOnly, round, texture, cameraPos, lightDir, lightColor, ambient,
            rimColor, rimStrength, rimPower, specular;
    };
    WorldProgram vertexLit_{}, flatLit_{}, pixelLit_{};
    WorldProgram* world_ = &vertexLit_;  // the program in use while drawing the world
    bool perPixel_ = false;
    GLuint backgroundProgram_ = 0, copyProgram_ = 0, uiProgram_ = 0;
    struct {
        GLint texture, origin, depth;
    } copy_{};
    struct BackdropKey {
        int w = 0, h = 0;
        Color top, bottom, tint;
        uint64_t texture = 0, textureVersion = 0;
        Rect uv;
        float aspect = 0;
        bool operator==(const BackdropKey& o) const;
    };
    struct {
        GLuint fbo = 0, color = 0;
        BackdropKey key;
    } backdrop_;
    void UseWorld(WorldProgram& p);
    WorldProgram& WorldFor(const MeshBatch& b, bool textured);
    void SetWorldUniforms(WorldProgram& p, const FramePlan& plan);
    struct {
        GLint top, bottom, tint, hasTexture, alphaOnly, texture, uvRect, cover, depth;
    } background_{};
    struct {
        GLint canvas, hasTexture, alphaOnly, texture;
    } ui_{};

    GLuint instanceVbo_ = 0;
    GLuint dynamicVao_ = 0, dynamicVbo_ = 0, dynamicIbo_ = 0;
    GLuint uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    GLuint emptyVao_ = 0;
    // Pictures drawn flat at about their own size (the interface, the backdrop) are sampled from
    // their full-size level only: no mipmap lookups per pixel.
    GLuint flatSampler_ = 0, flatRepeatSampler_ = 0;

    GLuint msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
    GLuint resolveFbo_ = 0, resolveColor_ = 0, resolveDepth_ = 0;
    int targetW_ = 0, targetH_ = 0, samples_ = 0;
    bool targetsMade_ = false;  // for the drawable's size and the quality level in force
    int wantedSamples_ = -1;    // what the quality level asked for when the targets were made
    float targetScale_ = 1;     // ... and the share of the window's size the round is drawn at
    // The round's target when it is drawn smaller than the window (none at full size).
    GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    int sceneW_ = 0, sceneH_ = 0;
    bool drewFrame_ = false;
    bool presentPending_ = false;  // the last frame drawn waits for the next Draw to be shown
    bool reportedGlError_ = false;
    int64_t frames_ = 0;

    std::unordered_map<uint64_t, GlMesh> meshes_;
    std::unordered_map<uint64_t, GlTexture> textures_;
    struct GlAtlasPage {
        GLuint id = 0;
        int width = 0, height = 0;  // the page's size when its texture was made
        uint64_t generation = 0;
        std::unordered_map<uint64_t, uint64_t> copied;  // picture id -> the version copied in
    };
    std::vector<GlAtlasPage> atlasPages_;
    std::vector<uint8_t> atlasScratch_;
    std::vector<uint8_t> uploadScratch_;  // a mask widened to the form it is uploaded in
};

// The factory the desktop module registers for RenderSystem, which needs no GL headers.
std::unique_ptr<RenderBackend> CreateGlBackend(bool offscreenDriver, const RenderWindowOptions& options);

}  // namespace engine
