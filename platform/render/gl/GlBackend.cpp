#include "platform/render/gl/GlBackend.h"

#include <SDL2/SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <tuple>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/QualityLevels.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/UiDrawList.h"
#include "platform/render/gl/GlShaders.h"

namespace engine {

namespace {
constexpr int kVertexFloats = 12;  // position 3, normal 3, uv 2, colour 4
constexpr GLsizei kInstanceStride = sizeof(InstanceData);
// The most of an atlas copy's buffer kept from one copy to the next.
constexpr size_t kKeptScratch = 256 * 1024;
static_assert(sizeof(InstanceData) == 24 * sizeof(float), "instance data is uploaded as it is");
static_assert(sizeof(DynamicVertex) == 9 * sizeof(float), "ribbon vertices are uploaded as they are");
static_assert(sizeof(UiVertex) == 8 * sizeof(float), "interface vertices are uploaded as they are");

void* Offset(size_t bytes) {
    return reinterpret_cast<void*>(bytes);
}

// The letterbox: the logical screen's aspect fitted into the drawable, centred.
void FitViewport(int dw, int dh, int& vx, int& vy, int& vw, int& vh) {
    float sw = static_cast<float>(std::max(1, Screen::width())),
          sh = static_cast<float>(std::max(1, Screen::height()));
    float scale = std::min(static_cast<float>(dw) / sw, static_cast<float>(dh) / sh);
    vw = std::max(1, static_cast<int>(sw * scale + 0.5f));
    vh = std::max(1, static_cast<int>(sh * scale + 0.5f));
    vx = (dw - vw) / 2;
    vy = (dh - vh) / 2;
}

// A framebuffer with a colour and a depth renderbuffer of w x h, multisampled when `samples` is over
// 1; false, with nothing left made, when the driver cannot complete it.
bool MakeRenderTarget(int w, int h, int samples, GLuint& fbo, GLuint& color, GLuint& depth) {
    auto storage = [&](GLuint& rb, GLenum format) {
        glGenRenderbuffers(1, &rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        if (samples > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
    };
    storage(color, GL_RGBA8);
    storage(depth, GL_DEPTH_COMPONENT24);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    GLuint rbs[] = {color, depth};
    glDeleteRenderbuffers(2, rbs);
    glDeleteFramebuffers(1, &fbo);
    fbo = color = depth = 0;
    return false;
}

}  // namespace

std::unique_ptr<RenderBackend> CreateGlBackend(bool offscreenDriver, const RenderWindowOptions& options) {
    return GlBackend::Create(offscreenDriver, options);
}

std::unique_ptr<GlBackend> GlBackend::Create(bool offscreenDriver, const RenderWindowOptions& options) {
    std::string error;
    std::unique_ptr<GlBackend> b(new GlBackend());
    bool contextOnly = false;  // the video and the window came up; only the context was refused
    if (b->Init(offscreenDriver, options, options.profile, error, contextOnly)) return b;
    // A machine without desktop GL 3.3 may still speak OpenGL ES 3.0 (a small board, a phone-class
    // GPU, an old driver): that is tried, in a new window, before the run goes without one.
    if (options.profile == GlProfile::Desktop && contextOnly) {
        // Said once: a run that goes on to offscreen pictures meets the same refusal again.
        static bool told = false;
        if (!told) Log::Warning("renderer: " + error + "; trying " + GlProfileName(GlProfile::Es));
        told = true;
        b.reset();
        b.reset(new GlBackend());
        if (b->Init(offscreenDriver, options, GlProfile::Es, error, contextOnly)) return b;
    }
    Log::Error("renderer: the GL backend cannot start: " + error);
    return nullptr;
}

std::vector<WindowPlacement::Area> GlBackend::UsableAreas() {
    std::vector<WindowPlacement::Area> areas;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0)
            areas.push_back({r.x, r.y, r.w, r.h});
    }
    return areas;
}

bool GlBackend::Init(bool offscreenDriver, const RenderWindowOptions& options, GlProfile profile,
                     std::string& error, bool& contextOnly) {
    profile_ = profile;
    contextOnly = false;
    // The offscreen driver is asked for over whatever the environment names, for this start only.
    if (offscreenDriver) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    int rc = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (offscreenDriver) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (rc != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return false;
    }
    videoStarted_ = true;
    if (options.onWindowSystemStarted) options.onWindowSystemStarted();
    // The first start keeps SDL's video and the GL driver loaded for the rest of the process:
    // windows come and go (tests open many), but unloading Mesa each time is slow and strands
    // memory it still holds.
    static bool held = false;
    if (!held) held = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;

    const bool es = profile == GlProfile::Es;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, es ? 0 : SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // An offscreen picture is exactly the size asked for; a visible window fits its display.
    WindowState place{0, 0, std::max(1, options.width), std::max(1, options.height), false};
    if (!offscreenDriver)
        place = WindowPlacement::Opening(UsableAreas(), options.place, place.width, place.height);
    window_ = SDL_CreateWindow(options.title.c_str(), offscreenDriver ? SDL_WINDOWPOS_CENTERED : place.x,
                               offscreenDriver ? SDL_WINDOWPOS_CENTERED : place.y, place.width, place.height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                   (place.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window_) {
        error = std::string("no window: ") + SDL_GetError();
        return false;
    }
    static bool driverHeld = false;
    if (!driverHeld) driverHeld = SDL_GL_LoadLibrary(nullptr) == 0;
    contextOnly = true;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("no ") + GlProfileName(profile) + " context: " + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    const int version = epoxy_gl_version(), wanted = es ? 30 : 33;
    if (epoxy_is_desktop_gl() == es || version < wanted) {
        const char* got = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        error = std::string("no ") + GlProfileName(profile) + " context: the driver gave " +
                (got ? got : "no version");
        return false;
    }
    contextOnly = false;
    const char* versionText = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* rendererText = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Info(std::string("renderer: ") + GlProfileName(profile) + " context, " +
              (versionText ? versionText : "?") + ", " + (rendererText ? rendererText : "?"));
    // A driver without swap control just runs unpaced; the main loop paces frames anyway.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    if (!BuildPrograms(error)) return false;

    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &emptyVao_);
    for (auto [sampler, wrap] :
         {std::pair{&flatSampler_, GL_CLAMP_TO_EDGE}, std::pair{&flatRepeatSampler_, GL_REPEAT}}) {
        glGenSamplers(1, sampler);
        glSamplerParameteri(*sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glSamplerParameteri(*sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(*sampler, GL_TEXTURE_WRAP_S, wrap);
        glSamplerParameteri(*sampler, GL_TEXTURE_WRAP_T, wrap);
    }

    glGenVertexArrays(1, &dynamicVao_);
    glGenBuffers(1, &dynamicVbo_);
    glGenBuffers(1, &dynamicIbo_);
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DynamicVertex),
                          Offset(offsetof(DynamicVertex, position)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(DynamicVertex),
                          Offset(offsetof(DynamicVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(DynamicVertex),
                          Offset(offsetof(DynamicVertex, color)));

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glGenBuffers(1, &uiIbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, color)));
    glBindVertexArray(0);

    // Dear ImGui is for developer windows: without it the game still draws.
    imgui_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(imgui_);
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    imguiReady_ = ImGui_ImplSDL2_InitForOpenGL(window_, context_) &&
                  ImGui_ImplOpenGL3_Init(es ? "#version 300 es" : "#version 330");
    DropImmediateModeErrors();
    if (!imguiReady_) Log::Warning("renderer: Dear ImGui could not start; developer windows are off");
    return true;
}

bool GlBackend::BuildPrograms(std::string& error) {
    using gl::WorldShading;
    for (auto [program, shading, name] :
         {std::tuple{&vertexLit_, WorldShading::Textured, "world textured"},
          std::tuple{&flatLit_, WorldShading::Flat, "world flat"},
          std::tuple{&pixelLit_, WorldShading::PerPixel, "world per pixel"}}) {
        WorldProgram& p = *program;
        p.id = gl::BuildProgram(profile_, name, gl::WorldVertexSource(shading),
                                gl::WorldFragmentSource(shading), error);
        if (!p.id) return false;
        auto w = [&](const char* n) { return glGetUniformLocation(p.id, n); };
        p.viewProj = w("u_viewProj"), p.lit = w("u_lit"), p.hasTexture = w("u_hasTexture");
        p.alphaOnly = w("u_alphaOnly"), p.round = w("u_round"), p.texture = w("u_texture");
        p.cameraPos = w("u_cameraPos"), p.lightDir = w("u_lightDir"), p.lightColor = w("u_lightColor");
        p.ambient = w("u_ambient"), p.rimColor = w("u_rimColor"), p.rimStrength = w("u_rimStrength");
        p.rimPower = w("u_rimPower"), p.specular = w("u_specular");
    }
    backgroundProgram_ =
        gl::BuildProgram(profile_, "backdrop", gl::kBackgroundVertex, gl::kBackgroundFragment, error);
    if (!backgroundProgram_) return false;
    uiProgram_ = gl::BuildProgram(profile_, "interface", gl::kUiVertex, gl::kUiFragment, error);
    if (!uiProgram_) return false;
    copyProgram_ =
        gl::BuildProgram(profile_, "backdrop copy", gl::kBackgroundVertex, gl::kCopyFragment, error);
    if (!copyProgram_) return false;
    copy_ = {glGetUniformLocation(copyProgram_, "u_texture"), glGetUniformLocation(copyProgram_, "u_origin"),
             glGetUniformLocation(copyProgram_, "u_depth")};
    auto b = [&](const char* n) { return glGetUniformLocation(backgroundProgram_, n); };
    background_ = {b("u_top"),     b("u_bottom"), b("u_tint"),  b("u_hasTexture"), b("u_alphaOnly"),
                   b("u_texture"), b("u_uvRect"), b("u_cover"), b("u_depth")};
    auto u = [&](const char* n) { return glGetUniformLocation(uiProgram_, n); };
    ui_ = {u("u_canvas"), u("u_hasTexture"), u("u_alphaOnly"), u("u_texture")};
    return true;
}

GlBackend::~GlBackend() {
    if (context_) {
        SDL_GL_MakeCurrent(window_, context_);
        if (imgui_) {
            ImGui::SetCurrentContext(imgui_);
            if (imguiReady_) {
                ImGui_ImplOpenGL3_Shutdown();
                ImGui_ImplSDL2_Shutdown();
            }
            ImGui::DestroyContext(imgui_);
        }
        for (auto& [id, m] : meshes_) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
        }
        for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
        for (GlAtlasPage& p : atlasPages_) glDeleteTextures(1, &p.id);
        DestroyTargets();
        GLuint buffers[] = {instanceVbo_, dynamicVbo_, dynamicIbo_, uiVbo_, uiIbo_};
        glDeleteBuffers(5, buffers);
        GLuint arrays[] = {emptyVao_, dynamicVao_, uiVao_};
        glDeleteVertexArrays(3, arrays);
        for (WorldProgram* p : {&vertexLit_, &flatLit_, &pixelLit_}) glDeleteProgram(p->id);
        GLuint samplers[] = {flatSampler_, flatRepeatSampler_};
        glDeleteSamplers(2, samplers);
        glDeleteProgram(backgroundProgram_);
        glDeleteProgram(copyProgram_);
        glDeleteFramebuffers(1, &backdrop_.fbo);
        glDeleteTextures(1, &backdrop_.color);
        glDeleteProgram(uiProgram_);
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
    } else if (imgui_) {
        ImGui::DestroyContext(imgui_);
    }
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlBackend::windowSize(int& w, int& h) const {
    SDL_GetWindowSize(window_, &w, &h);
}

void GlBackend::ProcessEvent(const SDL_Event& e) {
    // Resizes need nothing here: each frame reads the drawable size and refits the letterbox.
    if (!imguiReady_) return;
    ImGui::SetCurrentContext(imgui_);
    ImGui_ImplSDL2_ProcessEvent(&e);
}

bool GlBackend::immediateModeWantsPointer() const {
    if (!imguiReady_) return false;
    ImGui::SetCurrentContext(imgui_);
    return ImGui::GetIO().WantCaptureMouse;
}

bool GlBackend::immediateModeWantsKeyboard() const {
    if (!imguiReady_) return false;
    ImGui::SetCurrentContext(imgui_);
    return ImGui::GetIO().WantCaptureKeyboard;
}

// ------------------------------------------------------------------ targets

void GlBackend::DestroyTargets() {
    GLuint fbos[] = {msaaFbo_, resolveFbo_, sceneFbo_};
    glDeleteFramebuffers(3, fbos);
    GLuint rbs[] = {msaaColor_, msaaDepth_, resolveDepth_, sceneColor_, sceneDepth_};
    glDeleteRenderbuffers(5, rbs);
    glDeleteTextures(1, &resolveColor_);
    msaaFbo_ = msaaColor_ = msaaDepth_ = resolveFbo_ = resolveColor_ = resolveDepth_ = 0;
    sceneFbo_ = sceneColor_ = sceneDepth_ = 0;
    targetW_ = targetH_ = sceneW_ = sceneH_ = 0;
    targetsMade_ = false;
}

void GlBackend::EnsureTargets(int w, int h) {
    // The quality level in force says how many samples the edges get and at what share of the
    // window's pixels the round is drawn; a change rebuilds the targets.
    const QualityLevel& level = QualityLevels::Current();
    const int wanted = level.multisampling;
    const float scale = std::clamp(level.renderScale, 0.25f, 1.0f);
    if (w == targetW_ && h == targetH_ && targetsMade_ && wanted == wantedSamples_ && scale == targetScale_)
        return;
    DestroyTargets();
    targetsMade_ = true;
    wantedSamples_ = wanted;
    targetScale_ = scale;
    targetW_ = w;
    targetH_ = h;
    sceneW_ = scale < 1 ? std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * scale))) : w;
    sceneH_ = scale < 1 ? std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * scale))) : h;

    // Drawn smaller, the round gets a target of its own, stretched over the window's afterwards; the
    // interface is drawn at the window's size over it, so captions stay sharp. Without one the round
    // is drawn at full size.
    if ((sceneW_ != w || sceneH_ != h) &&
        !MakeRenderTarget(sceneW_, sceneH_, 0, sceneFbo_, sceneColor_, sceneDepth_)) {
        sceneW_ = w;
        sceneH_ = h;
    }

    // Smooth edges on the tower's rings: as many samples as the level asks, when the driver has them.
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples_ = std::min(wanted, static_cast<int>(maxSamples));
    if (samples_ <= 1 || !MakeRenderTarget(sceneW_, sceneH_, samples_, msaaFbo_, msaaColor_, msaaDepth_))
        samples_ = 0;
    // A frame drawn at the window's size without multisampling goes straight into the window's back
    // buffer, which keeps it until the next frame's swap: a screenshot reads it there. Only the
    // others need a kept target of the window's size to be resolved or stretched into.
    if (!sceneFbo_ && !msaaFbo_) {
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    glGenTextures(1, &resolveColor_);
    glBindTexture(GL_TEXTURE_2D, resolveColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenRenderbuffers(1, &resolveDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &resolveFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveColor_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, resolveDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// ------------------------------------------------------------------ resources

GlBackend::GlMesh* GlBackend::MeshFor(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh) return nullptr;
    GlMesh& g = meshes_[mesh->instanceId()];
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        const GLsizei stride = kVertexFloats * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(6 * sizeof(float)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, Offset(8 * sizeof(float)));
        for (GLuint loc = 4; loc <= 9; ++loc) {
            glEnableVertexAttribArray(loc);
            glVertexAttribDivisor(loc, 1);
        }
        g.source = mesh;
    }
    if (g.version != mesh->version()) {
        const auto& v = mesh->vertices();
        const auto& n = mesh->normals();
        const auto& uv = mesh->uv();
        const auto& c = mesh->colors();
        std::vector<float> data(v.size() * kVertexFloats);
        for (size_t i = 0; i < v.size(); ++i) {
            float* d = &data[i * kVertexFloats];
            d[0] = v[i].x, d[1] = v[i].y, d[2] = v[i].z;
            if (n.size() == v.size()) d[3] = n[i].x, d[4] = n[i].y, d[5] = n[i].z;
            if (uv.size() == v.size()) d[6] = uv[i].x, d[7] = uv[i].y;
            if (c.size() == v.size())
                d[8] = c[i].r, d[9] = c[i].g, d[10] = c[i].b, d[11] = c[i].a;
            else
                d[8] = d[9] = d[10] = d[11] = 1.0f;
        }
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                     GL_STATIC_DRAW);
        const auto& idx = mesh->triangles();
        // Indices are never negative (Mesh refuses them), so their bits read the same unsigned.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(int)), idx.data(),
                     GL_STATIC_DRAW);
        g.version = mesh->version();
    }
    return &g;
}

GLuint GlBackend::TextureFor(const std::shared_ptr<Texture>& texture) {
    if (!texture || !texture->IsAlive()) return 0;
    GlTexture& g = textures_[texture->instanceId()];
    if (!g.id) {
        glGenTextures(1, &g.id);
        g.source = texture;
    }
    glBindTexture(GL_TEXTURE_2D, g.id);
    if (g.version != texture->version()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const std::vector<uint8_t>* pixels = &texture->pixels();
        if (texture->bytesPerPixel() == 1) {
            // A mask is drawn as white with its alpha, from a texture of the usual form.
            uploadScratch_.resize(pixels->size() * 4);
            for (size_t i = 0; i < pixels->size(); ++i) {
                uint8_t* d = &uploadScratch_[i * 4];
                d[0] = d[1] = d[2] = 255;
                d[3] = (*pixels)[i];
            }
            pixels = &uploadScratch_;
        }
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, pixels->data());
        if (uploadScratch_.capacity() > kKeptScratch) std::vector<uint8_t>().swap(uploadScratch_);
        bool nearest = texture->filter == Texture::Filter::Nearest;
        if (!nearest) glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
        GLint wrap = texture->wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        g.version = texture->version();
    }
    return g.id;
}

GLuint GlBackend::AtlasPageFor(const UiAtlas& atlas, int page) {
    if (page < 0 || page >= atlas.pageCount()) return 0;
    if (atlasPages_.size() <= static_cast<size_t>(page)) atlasPages_.resize(static_cast<size_t>(page) + 1);
    GlAtlasPage& g = atlasPages_[static_cast<size_t>(page)];
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const int w = atlas.pageWidth(page), h = atlas.pageHeight(page);
    if (!g.id) {
        glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        glBindTexture(GL_TEXTURE_2D, g.id);
    }
    // A page that grew is made again at its new size, every picture copied in anew.
    if (g.width != w || g.height != h) {
        g.width = w;
        g.height = h;
        g.copied.clear();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        const int white = UiAtlas::kWhiteSize + 2 * UiAtlas::kBorder;
        const std::vector<uint8_t> patch(static_cast<size_t>(white) * white * 4, 255);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, white, white, GL_RGBA, GL_UNSIGNED_BYTE, patch.data());
    }
    if (g.generation != atlas.generation()) {
        g.generation = atlas.generation();
        g.copied.clear();
    }
    for (const UiAtlas::Entry& e : atlas.entries(page)) {
        auto t = e.texture.lock();
        if (!t || !t->IsAlive()) continue;
        uint64_t& copied = g.copied[t->instanceId()];
        if (copied == t->version()) continue;
        copied = t->version();
        // The picture inside a border that repeats its edge; a mask's colour is white.
        const int b = UiAtlas::kBorder, w = e.width, h = e.height, bw = w + 2 * b, bh = h + 2 * b;
        const std::vector<uint8_t>& src = t->pixels();
        const int bpp = t->bytesPerPixel();
        atlasScratch_.resize(static_cast<size_t>(bw) * bh * 4);
        for (int y = 0; y < bh; ++y) {
            const int sy = std::clamp(y - b, 0, h - 1);
            for (int x = 0; x < bw; ++x) {
                const int sx = std::clamp(x - b, 0, w - 1);
                const uint8_t* s = &src[(static_cast<size_t>(sy) * w + sx) * bpp];
                uint8_t* d = &atlasScratch_[(static_cast<size_t>(y) * bw + x) * 4];
                if (t->alphaOnly || bpp == 1)
                    d[0] = d[1] = d[2] = 255;
                else
                    d[0] = s[0], d[1] = s[1], d[2] = s[2];
                d[3] = s[bpp - 1];
            }
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, e.x - b, e.y - b, bw, bh, GL_RGBA, GL_UNSIGNED_BYTE,
                        atlasScratch_.data());
    }
    // The copy's buffer is not held past an icon's worth: a glyph texture's would stay for nothing.
    if (atlasScratch_.capacity() > kKeptScratch) std::vector<uint8_t>().swap(atlasScratch_);
    return g.id;
}

void GlBackend::Sweep() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        auto m = it->second.source.lock();
        if (m && m->IsAlive()) {
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        it = meshes_.erase(it);
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        auto t = it->second.source.lock();
        if (t && t->IsAlive()) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.id);
        it = textures_.erase(it);
    }
}

// ------------------------------------------------------------------ drawing

void GlBackend::SetBlend(BlendMode b) {
    switch (b) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Destination alpha stays opaque, so the kept frame reads as a plain picture.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
}

void GlBackend::BindTexture(GLint hasLoc, GLint alphaLoc, const std::shared_ptr<Texture>& texture) {
    glActiveTexture(GL_TEXTURE0);
    GLuint id = TextureFor(texture);
    glUniform1i(hasLoc, id != 0);
    glUniform1i(alphaLoc, id != 0 && texture->alphaOnly);
    if (!id) glBindTexture(GL_TEXTURE_2D, 0);
}

bool GlBackend::BackdropKey::operator==(const BackdropKey& o) const {
    auto same = [](const Color& a, const Color& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    return w == o.w && h == o.h && same(top, o.top) && same(bottom, o.bottom) && same(tint, o.tint) &&
           texture == o.texture && textureVersion == o.textureVersion && uv.x == o.uv.x && uv.y == o.uv.y &&
           uv.width == o.uv.width && uv.height == o.uv.height && aspect == o.aspect;
}

void GlBackend::PaintBackdrop(const FramePlan& plan, int vw, int vh) {
    BackdropKey key;
    key.w = vw;
    key.h = vh;
    key.top = plan.backgroundTop;
    key.bottom = plan.backgroundBottom;
    key.tint = plan.backgroundTint;
    if (plan.backgroundTexture && plan.backgroundTexture->IsAlive()) {
        key.texture = plan.backgroundTexture->instanceId();
        key.textureVersion = plan.backgroundTexture->version();
    }
    key.uv = plan.backgroundUv;
    key.aspect = plan.backgroundAspect;
    if (backdrop_.fbo && key == backdrop_.key) return;
    if (!backdrop_.fbo || backdrop_.key.w != vw || backdrop_.key.h != vh) {
        if (!backdrop_.fbo) {
            glGenFramebuffers(1, &backdrop_.fbo);
            glGenTextures(1, &backdrop_.color);
        }
        glBindTexture(GL_TEXTURE_2D, backdrop_.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, vw, vh, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, backdrop_.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, backdrop_.color, 0);
    }
    backdrop_.key = key;
    glBindFramebuffer(GL_FRAMEBUFFER, backdrop_.fbo);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, vw, vh);
    glUseProgram(backgroundProgram_);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    SetBlend(BlendMode::Opaque);
    glUniform1f(background_.depth, 0.0f);
    auto set = [](GLint loc, const Color& c) { glUniform4f(loc, c.r, c.g, c.b, c.a); };
    set(background_.top, plan.backgroundTop);
    set(background_.bottom, plan.backgroundBottom);
    set(background_.tint, plan.backgroundTint);
    glUniform1i(background_.texture, 0);
    BindTexture(background_.hasTexture, background_.alphaOnly, plan.backgroundTexture);
    glBindSampler(0, plan.backgroundTexture && plan.backgroundTexture->wrap == Texture::Wrap::Repeat
                         ? flatRepeatSampler_
                         : flatSampler_);
    const Rect& r = plan.backgroundUv;
    glUniform4f(background_.uvRect, r.x, r.y, r.width, r.height);
    // Cover: the picture fills the view; the longer side is cropped, the aspect kept.
    float view = static_cast<float>(vw) / static_cast<float>(std::max(1, vh));
    float pic = plan.backgroundAspect > 0 ? plan.backgroundAspect : view;
    if (pic > view)
        glUniform2f(background_.cover, view / pic, 1.0f);
    else
        glUniform2f(background_.cover, 1.0f, pic / view);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindSampler(0, 0);
}

void GlBackend::DrawBackground(int vx, int vy, bool behindScene) {
    glUseProgram(copyProgram_);
    // Behind a scene already drawn, at the far plane: only the pixels the scene left are filled.
    if (behindScene) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glUniform1f(copy_.depth, behindScene ? 1.0f : 0.0f);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    SetBlend(BlendMode::Opaque);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, backdrop_.color);
    glUniform1i(copy_.texture, 0);
    glUniform2i(copy_.origin, vx, vy);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GlBackend::DrawBatches(const std::vector<MeshBatch>& batches, bool opaquePass) {
    for (const MeshBatch& b : batches) {
        GlMesh* g = MeshFor(b.mesh);
        if (!g || b.instanceCount == 0) continue;
        if (b.cull)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        SetBlend(opaquePass ? BlendMode::Opaque : b.blend);
        // Decals lie a hair off their surface; the offset settles the depth test in their favour.
        if (b.material->shading() == Shading::Transparent) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -2.0f);
        } else {
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
        const GLuint texture = TextureFor(b.texture);
        const bool round = b.material->shading() == Shading::Particle && !b.texture;
        UseWorld(WorldFor(b, texture != 0 || round));
        glUniform1i(world_->lit, b.lit);
        if (world_ != &flatLit_) {
            glUniform1i(world_->round, round);
            BindTexture(world_->hasTexture, world_->alphaOnly, b.texture);
        }
        glBindVertexArray(g->vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        const size_t base = static_cast<size_t>(b.firstInstance) * sizeof(InstanceData);
        for (GLuint col = 0; col < 4; ++col)
            glVertexAttribPointer(4 + col, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                                  Offset(base + col * 4 * sizeof(float)));
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                              Offset(base + offsetof(InstanceData, color)));
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                              Offset(base + offsetof(InstanceData, uvRect)));
        const Mesh::SubMesh& sm = b.mesh->subMesh(b.subMesh);
        glDrawElementsInstanced(GL_TRIANGLES, sm.indexCount, GL_UNSIGNED_INT,
                                Offset(static_cast<size_t>(sm.firstIndex) * sizeof(int)),
                                static_cast<GLsizei>(b.instanceCount));
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlBackend::DrawTrails(const FramePlan& plan) {
    if (plan.trails.empty()) return;
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(plan.dynamicVertices.size() * sizeof(DynamicVertex)),
                 plan.dynamicVertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(plan.dynamicIndices.size() * sizeof(uint32_t)),
                 plan.dynamicIndices.data(), GL_STREAM_DRAW);
    // Ribbons are already in world space: one identity instance, white.
    glVertexAttrib4f(4, 1, 0, 0, 0);
    glVertexAttrib4f(5, 0, 1, 0, 0);
    glVertexAttrib4f(6, 0, 0, 1, 0);
    glVertexAttrib4f(7, 0, 0, 0, 1);
    glVertexAttrib4f(8, 1, 1, 1, 1);
    glVertexAttrib4f(9, 0, 0, 1, 1);
    glVertexAttrib3f(1, 0, 0, 0);
    glDisable(GL_CULL_FACE);
    UseWorld(perPixel_ ? pixelLit_ : vertexLit_);
    glUniform1i(world_->lit, 0);
    glUniform1i(world_->round, 0);
    for (const DynamicBatch& b : plan.trails) {
        SetBlend(b.material->blend() == BlendMode::Opaque ? BlendMode::Alpha : b.material->blend());
        BindTexture(world_->hasTexture, world_->alphaOnly, b.texture);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       Offset(static_cast<size_t>(b.firstIndex) * sizeof(uint32_t)));
    }
}

void GlBackend::DrawUi(const UiDrawList& ui, const UiAtlas* atlas) {
    if (ui.commands.empty() || ui.indices.empty()) return;
    glUseProgram(uiProgram_);
    glBindSampler(0, flatSampler_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    SetBlend(BlendMode::Alpha);
    glUniform2f(ui_.canvas, UiDrawList::kCanvasWidth, UiDrawList::kCanvasHeight);
    glUniform1i(ui_.texture, 0);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.vertices.size() * sizeof(UiVertex)),
                 ui.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.indices.size() * sizeof(uint32_t)),
                 ui.indices.data(), GL_STREAM_DRAW);
    for (const UiDrawCommand& c : ui.commands) {
        if (c.indexCount == 0) continue;
        if (c.atlasPage >= 0 && atlas) {
            glActiveTexture(GL_TEXTURE0);
            const GLuint page = AtlasPageFor(*atlas, c.atlasPage);
            glUniform1i(ui_.hasTexture, page != 0);
            glUniform1i(ui_.alphaOnly, 0);
        } else {
            BindTexture(ui_.hasTexture, ui_.alphaOnly, c.texture);
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                       Offset(static_cast<size_t>(c.firstIndex) * sizeof(uint32_t)));
    }
    glBindSampler(0, 0);
}

void GlBackend::RunImmediateMode(const std::vector<std::function<void()>>& drawers, int dw, int dh) {
    if (!imguiReady_ || drawers.empty()) return;
    ImGui::SetCurrentContext(imgui_);
    glViewport(0, 0, dw, dh);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    for (const auto& d : drawers)
        if (d) d();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    DropImmediateModeErrors();
}

void GlBackend::CheckGlError() {
    if (GLenum err = glGetError(); err != GL_NO_ERROR && !reportedGlError_) {
        reportedGlError_ = true;
        Log::Warning("renderer: OpenGL error " + std::to_string(err) + " while drawing a frame");
    }
}

void GlBackend::DropImmediateModeErrors() {
    // Dear ImGui's GL backend, as Debian builds it, is made for desktop GL: on ES it asks for state
    // ES does not have (the polygon mode) and sets it, which GL refuses with an error and nothing
    // else. Those refusals are dropped here; the frame's own errors were read before it ran.
    if (profile_ == GlProfile::Es)
        while (glGetError() != GL_NO_ERROR) {
        }
}

GlBackend::WorldProgram& GlBackend::WorldFor(const MeshBatch& b, bool textured) {
    if (perPixel_ || (b.lit && !b.cull)) return pixelLit_;
    return textured ? vertexLit_ : flatLit_;
}

void GlBackend::UseWorld(WorldProgram& p) {
    if (world_ == &p) return;
    world_ = &p;
    glUseProgram(p.id);
}

// The frame's camera and light, set in each world program.
void GlBackend::SetWorldUniforms(WorldProgram& p, const FramePlan& plan) {
    glUseProgram(p.id);
    Matrix4x4 vp = plan.projection * plan.view;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, vp.data());
    glUniform1i(p.texture, 0);
    glUniform3f(p.cameraPos, plan.cameraPosition.x, plan.cameraPosition.y, plan.cameraPosition.z);
    RenderSettings s;
    if (Engine* e = Engine::TryCurrent()) s = RenderWorld::Of(*e).settings();
    Vector3 l = (-s.lightDirection).normalized();  // toward the light
    glUniform3f(p.lightDir, l.x, l.y, l.z);
    float k = s.lightIntensity;
    glUniform3f(p.lightColor, s.lightColor.r * k, s.lightColor.g * k, s.lightColor.b * k);
    glUniform3f(p.ambient, s.ambientLight.r, s.ambientLight.g, s.ambientLight.b);
    glUniform3f(p.rimColor, s.rimColor.r, s.rimColor.g, s.rimColor.b);
    glUniform1f(p.rimStrength, s.rimStrength);
    glUniform1f(p.rimPower, std::max(0.1f, s.rimPower));
    glUniform1f(p.specular, s.specular);
}

void GlBackend::Draw(const FramePlan& plan, const std::vector<std::function<void()>>& immediateDrawers) {
    SDL_GL_MakeCurrent(window_, context_);
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    dw = std::max(1, dw);
    dh = std::max(1, dh);
    EnsureTargets(dw, dh);
    int vx, vy, vw, vh;
    FitViewport(dw, dh, vx, vy, vw, vh);
    // The round's own view: the window's, or its share of the smaller target.
    const bool smaller = sceneFbo_ != 0;
    const float k = static_cast<float>(sceneW_) / static_cast<float>(dw);
    auto part = [k, smaller](int v) {
        return smaller ? static_cast<int>(std::lround(static_cast<float>(v) * k)) : v;
    };
    const int sx = part(vx), sy = part(vy), sw = std::max(1, part(vw)), sh = std::max(1, part(vh));
    const bool direct = !resolveFbo_;
    if (plan.hasBackground) PaintBackdrop(plan, sw, sh);

    // The frame before this one goes to the window now, and this one is flushed at its end: the
    // driver finishes drawing it while the game works out the next frame and the loop waits for its
    // time, instead of the game waiting at the swap. (A software rasteriser draws on its own threads;
    // a GPU likewise.) The window shows each frame one frame later.
    if (direct && presentPending_) SDL_GL_SwapWindow(window_);
    const GLuint target = direct ? 0 : msaaFbo_ ? msaaFbo_ : smaller ? sceneFbo_ : resolveFbo_;
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, sceneW_, sceneH_);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);  // the letterbox bars (depth clears to GL's default, 1)
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(sx, sy, sw, sh);
    glEnable(GL_SCISSOR_TEST);
    glScissor(sx, sy, sw, sh);
    // The backdrop covers the view: the camera's colour would only be painted over.
    if (plan.hasCamera && plan.clearColor && !plan.hasBackground) {
        glClearColor(plan.clear.r, plan.clear.g, plan.clear.b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    if (!plan.instances.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(plan.instances.size() * sizeof(InstanceData)),
                     plan.instances.data(), GL_STREAM_DRAW);
    }
    // The backdrop goes in first as a copy between framebuffers where the target takes one: a
    // software rasteriser moves whole tiles of it, shading nothing, where drawing it even behind the
    // scene shades every pixel the scene leaves. A multisampled target takes no copy from a plain
    // texture (OpenGL ES refuses it), so there it is drawn, behind the opaque scene at the far plane.
    const bool copiedBackdrop = plan.hasBackground && !msaaFbo_;
    if (copiedBackdrop) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, backdrop_.fbo);
        glBlitFramebuffer(0, 0, sw, sh, sx, sy, sx + sw, sy + sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
    } else if (plan.hasBackground && !plan.hasCamera) {
        DrawBackground(sx, sy, false);
    }
    if (plan.hasCamera) {
        for (WorldProgram* p : {&vertexLit_, &flatLit_, &pixelLit_}) SetWorldUniforms(*p, plan);
        world_ = nullptr;
        // Meshes wind clockwise seen from their front (the engine's left-handed convention).
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        DrawBatches(plan.opaque, true);
        if (plan.hasBackground && !copiedBackdrop) {
            DrawBackground(sx, sy, true);
            world_ = nullptr;
        }
        glDepthMask(GL_FALSE);
        DrawBatches(plan.transparent, false);
        DrawBatches(plan.sprites, false);
        DrawBatches(plan.particles, false);
        DrawTrails(plan);
        glDepthMask(GL_TRUE);
    }
    if (smaller) {
        // The round, stretched smoothly over the window's target; the interface over it at full size.
        glDisable(GL_SCISSOR_TEST);
        if (msaaFbo_) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sceneFbo_);
            glBlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, sceneW_, sceneH_, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        glBlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        glViewport(vx, vy, vw, vh);
        glEnable(GL_SCISSOR_TEST);
        glScissor(vx, vy, vw, vh);
    }
    if (plan.ui) DrawUi(*plan.ui, plan.uiAtlas);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    CheckGlError();
    RunImmediateMode(immediateDrawers, dw, dh);

    if (msaaFbo_ && !smaller) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        glBlitFramebuffer(0, 0, dw, dh, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // Through a kept target, the frame is copied to the window's back buffer after the swap that
    // shows the one before it; the kept target, and so a screenshot, has the frame just drawn.
    if (!direct) {
        if (presentPending_) SDL_GL_SwapWindow(window_);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, dw, dh, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glFlush();
    // The first frame is shown at once: a window that opens waits for nothing more.
    presentPending_ = frames_ > 0;
    if (!presentPending_) SDL_GL_SwapWindow(window_);
    drewFrame_ = true;

    CheckGlError();
    if (++frames_ % 240 == 0) Sweep();
}

void GlBackend::Present() {
    if (!presentPending_) return;
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SwapWindow(window_);
    presentPending_ = false;
}

bool GlBackend::Screenshot(const std::string& pngPath) {
    if (!drewFrame_ || !targetsMade_) return false;
    SDL_GL_MakeCurrent(window_, context_);
    const int w = targetW_, h = targetH_;
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
    // The frame drawn last: in the kept target, or still in the window's back buffer.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    if (!resolveFbo_) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run bottom up; a PNG's top down.
    std::vector<unsigned char> flipped(pixels.size());
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        const unsigned char* src = &pixels[static_cast<size_t>(h - 1 - y) * row];
        unsigned char* dst = &flipped[static_cast<size_t>(y) * row];
        std::copy(src, src + row, dst);
        for (size_t x = 3; x < row; x += 4) dst[x] = 255;
    }
    return stbi_write_png(pngPath.c_str(), w, h, 4, flipped.data(), static_cast<int>(row)) != 0;
}

}  // namespace engine
