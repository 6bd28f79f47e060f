#pragma once
// The services of a desktop that a run may need and most runs never use: the window and its event
// loop, the OpenGL renderer, sound on a device, web transfers and the system clipboard. Their code
// and the libraries under it (SDL2, libepoxy, OpenAL Soft, libcurl) live in one module,
// spindle-crash-desktop, so a headless run starts without loading any of them. The module fills
// this table when it is loaded; the engine asks the table, and the first ask opens the module.
//
// The module is looked for at fixed places only, both from the program's own directory: beside
// the program (a build tree), then ../lib/spindle-crash/ (an installed game). Never from the
// working directory or a search path, so nothing planted there can run inside the game.

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AppContext;
struct ScriptLine;
class AudioBackend;
class MainThreadQueue;
class RenderBackend;
struct RenderWindowOptions;
class WebWorker;

class DesktopBackends {
public:
    struct Services {
        // The real-time loop of a windowed run (see WindowedLoop.h).
        void (*windowedLoop)(AppContext& ctx, const std::vector<ScriptLine>& script) = nullptr;
        // An SDL2 window with an OpenGL 3.3 core or ES 3.0 context, as the options ask; nullptr
        // (with one error logged) on failure.
        std::unique_ptr<RenderBackend> (*glBackend)(bool offscreenDriver,
                                                    const RenderWindowOptions& options) = nullptr;
        // Sound on the default device; nullptr with the reason in *why when none opens. The open
        // may run on any thread, between a set-up made on the main thread (what the device reads
        // as it opens; it may touch the process's environment) and that set-up let go on the main
        // thread once the open is over.
        std::shared_ptr<void> (*prepareAudioDevice)() = nullptr;
        std::unique_ptr<AudioBackend> (*audioDevice)(std::string* why) = nullptr;
        // The network thread that runs web transfers.
        std::unique_ptr<WebWorker> (*webWorker)(MainThreadQueue& mainThread) = nullptr;
        // Puts text on the desktop's clipboard when a window is open. Returns false when there is
        // no window to own it; *refusal says why the desktop refused the text, if it did.
        bool (*setClipboard)(const std::string& text, std::string* refusal) = nullptr;
    };

    // What the module (or a program linked with its code) offers; called by its registration.
    static void Register(const Services& services);
    // The services, opening the module on the first call that finds none registered. nullptr
    // when the module cannot be found or opened; LoadError() then says why. Main thread only.
    static const Services* Load();
    // The services when something registered them, without opening the module.
    static const Services* Loaded();
    // Why the last Load() found nothing: the module's path and the loader's message.
    static const std::string& LoadError();
    // Where the module is looked for, in order.
    static std::vector<std::string> Candidates();

    // The module's file name, and the name of the function it registers its services from.
    static constexpr const char* kModuleName = "spindle-crash-desktop.so";
    static constexpr const char* kEntryPoint = "spindle_crash_register_desktop";
};

}  // namespace engine
