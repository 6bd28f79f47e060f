#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/core/DesktopBackends.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameFingerprint.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/null/NullBackend.h"

namespace engine {

RenderSystem::RenderSystem() = default;

RenderSystem::~RenderSystem() {
    // The plan holds meshes and textures; the backend's GL objects go with its context.
    plan_.Clear();
    impl_.reset();
}

RenderSystem* RenderSystem::Install(Engine& engine, Backend backend, const WindowOptions& options) {
    // The register exists before the renderer, so its per-frame work runs first.
    RenderWorld::Of(engine);
    std::unique_ptr<RenderBackend> impl;
    if (backend == Backend::Null) {
        impl = std::make_unique<NullBackend>(std::max(1, options.width), std::max(1, options.height));
    } else {
        const DesktopBackends::Services* desktop = DesktopBackends::Load();
        if (!desktop || !desktop->glBackend) {
            Log::Error("renderer: the GL backend cannot start: " + DesktopBackends::LoadError());
            return nullptr;
        }
        impl = desktop->glBackend(backend == Backend::GlOffscreen, options);
        if (!impl) return nullptr;
    }
    RenderSystem* rs = engine.GetSystem<RenderSystem>();
    if (!rs) rs = &engine.AddSystem<RenderSystem>();
    rs->plan_.Clear();
    rs->impl_ = std::move(impl);
    rs->impl_->SetPerPixelLighting(rs->perPixel_);
    rs->backend_ = backend;
    rs->planFrame_ = -1;
    rs->lastDrawn_.reset();
    rs->windowOptions_ = options;
    return rs;
}

void RenderSystem::SetPerPixelLighting(bool perPixel) {
    perPixel_ = perPixel;
    if (impl_) impl_->SetPerPixelLighting(perPixel);
}

GlProfile RenderSystem::glProfile() const {
    return impl_ ? impl_->profile() : GlProfile::Desktop;
}

RenderSystem* RenderSystem::Get() {
    Engine* e = Engine::TryCurrent();
    RenderSystem* rs = e ? e->GetSystem<RenderSystem>() : nullptr;
    return rs && rs->impl_ ? rs : nullptr;
}

int RenderSystem::AddImmediateModeDrawer(std::function<void()> draw) {
    int id = nextDrawer_++;
    drawers_[id] = std::move(draw);
    return id;
}

void RenderSystem::RemoveImmediateModeDrawer(int id) {
    drawers_.erase(id);
}

void RenderSystem::ProcessEvent(const SDL_Event& e) {
    if (impl_) impl_->ProcessEvent(e);
}

Rect RenderSystem::viewport() const {
    int ww = 1, wh = 1;
    if (impl_) impl_->windowSize(ww, wh);
    float sw = static_cast<float>(std::max(1, Screen::width())),
          sh = static_cast<float>(std::max(1, Screen::height()));
    float scale = std::min(static_cast<float>(ww) / sw, static_cast<float>(wh) / sh);
    float vw = sw * scale, vh = sh * scale;
    return {(static_cast<float>(ww) - vw) * 0.5f, (static_cast<float>(wh) - vh) * 0.5f, vw, vh};
}

Vector2 RenderSystem::WindowToCanvas(int windowX, int windowY) const {
    Rect v = viewport();
    if (v.width <= 0 || v.height <= 0) return {};
    float fx = (static_cast<float>(windowX) - v.x) / v.width;
    float fy = (static_cast<float>(windowY) - v.y) / v.height;
    return {fx * UiDrawList::kCanvasWidth, (1.0f - fy) * UiDrawList::kCanvasHeight};
}

bool RenderSystem::Screenshot(const std::string& pngPath) {
    if (!impl_) return false;
    if (drawOnDemand_ && impl_->drawsFrames() && renderedFrame_ >= 0 && drawnFrame_ != renderedFrame_) {
        Draw();
        drawnFrame_ = renderedFrame_;
    }
    // A frame left undrawn had its picture shown from the window's buffer, which may then hold
    // nothing: it is drawn again to be read.
    if (presentedUndrawn_) {
        lastDrawn_.reset();
        Draw();
    }
    return impl_->Screenshot(pngPath);
}

SDL_Window* RenderSystem::window() const {
    return impl_ ? impl_->window() : nullptr;
}

bool RenderSystem::immediateModeWantsPointer() const {
    return impl_ && impl_->immediateModeWantsPointer();
}
bool RenderSystem::immediateModeWantsKeyboard() const {
    return impl_ && impl_->immediateModeWantsKeyboard();
}

const RenderSystem::Stats& RenderSystem::lastFrame() const {
    counted_ = true;
    if (impl_ && !impl_->drawsFrames() && renderedFrame_ >= 0 && planFrame_ != renderedFrame_) BuildPlan();
    return plan_.stats;
}

bool RenderSystem::framesSeen() const {
    return impl_ && (impl_->drawsFrames() || counted_);
}

void RenderSystem::BuildPlan() const {
    Engine* e = Engine::TryCurrent();
    if (!e) return;
    ui_.Clear();
    if (overlay_) overlay_(ui_);
    // Under a full-screen advert nothing of the round shows: it is not drawn.
    const bool covered = ui_.DropCovered();
    // A renderer that draws nothing never reads a picture's pixels, only its size: those that can
    // be painted again let them go, so that counting a headless run's draws keeps no copy of each
    // picture it was shown.
    const bool unread = impl_ && !impl_->drawsFrames();
    if (unread)
        for (const UiDrawCommand& c : ui_.commands)
            if (c.texture) c.texture->DropPixels();
    atlas_.Apply(ui_);
    if (holdingWorld() && !covered)
        builder_.Reuse(&ui_, plan_);
    else
        builder_.Build(RenderWorld::Of(*e), covered ? nullptr : Camera::main(), &ui_, plan_);
    plan_.uiAtlas = &atlas_;
    planFrame_ = renderedFrame_;
    if (unread) {
        for (const auto* batches : {&plan_.opaque, &plan_.transparent, &plan_.sprites, &plan_.particles})
            for (const MeshBatch& b : *batches)
                if (b.texture) b.texture->DropPixels();
        if (plan_.backgroundTexture) plan_.backgroundTexture->DropPixels();
    }
}

void RenderSystem::HoldWorld(float seconds) {
    Engine* e = Engine::TryCurrent();
    if (!e || !impl_ || !impl_->drawsFrames()) return;
    // The world as it stands at the call, whether or not this frame has been drawn yet.
    holdUntil_ = -1;
    renderedFrame_ = e->clock().frameCount;
    BuildPlan();
    holdUntil_ = e->clock().realTime + seconds;
}

bool RenderSystem::holdingWorld() const {
    const Engine* e = Engine::TryCurrent();
    return e && holdUntil_ >= 0 && e->clock().realTime < holdUntil_;
}

void RenderSystem::Render() {
    Engine* e = Engine::TryCurrent();
    if (!e || !impl_) return;
    renderedFrame_ = e->clock().frameCount;
    RenderWorld::Of(*e).SampleTrails();
    if (!impl_->drawsFrames() || drawOnDemand_) return;
    Draw();
}

void RenderSystem::Draw() {
    BuildPlan();
    std::vector<std::function<void()>> drawers;
    drawers.reserve(drawers_.size());
    for (auto& [id, fn] : drawers_) drawers.push_back(fn);
    if (skipUnchanged_ && drawers.empty()) {
        int w = 0, h = 0;
        impl_->windowSize(w, h);
        Engine* e = Engine::TryCurrent();
        // The quality level and the lighting model change the picture without changing the plan.
        const uint64_t look = (e ? uint64_t(uint32_t(e->app().qualityLevel)) << 1 : 0) | uint64_t(perPixel_);
        const uint64_t digest =
            FrameFingerprint::Of(plan_, e ? RenderWorld::Of(*e).settings() : RenderSettings{}, w, h) ^
            (look * 0x9e3779b97f4a7c15ull);
        if (lastDrawn_ == digest) {
            impl_->Present();
            presentedUndrawn_ = true;
            return;
        }
        lastDrawn_ = digest;
    } else {
        lastDrawn_.reset();
    }
    impl_->Draw(plan_, drawers);
    presentedUndrawn_ = false;
    ++framesDrawn_;
}

}  // namespace engine
