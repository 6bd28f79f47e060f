#include "platform/app/App.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "platform/app/Autoplay.h"
#include "platform/app/DeviceCommands.h"
#include "platform/app/DeviceOverlay.h"
#include "platform/app/InputCommands.h"
#include "platform/app/MainLoop.h"
#include "platform/app/Recorder.h"
#include "platform/app/RunStats.h"
#include "platform/app/SoundWriter.h"
#include "platform/app/StateDump.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/BuildCache.h"
#include "platform/core/DesktopBackends.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/TextEscape.h"
#include "platform/core/XdgDirectories.h"
#include "platform/device/Device.h"
#include "platform/device/DeviceClock.h"
#include "platform/net/RemoteSettings.h"
#include "platform/render/QualityLevels.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/PhoneServices.h"
#include "platform/store/PreferenceStore.h"

namespace engine {

std::string ResolveDataDir(const AppOptions& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    return XdgDirectories::Game(XdgDirectories::Kind::Data).value_or("spindle-crash-data");
}

namespace {

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream s;
    s << f.rdbuf();
    out = s.str();
    return true;
}

// A line on stderr, escaped as every text from outside is.
void PrintError(const std::string& message) {
    std::cerr << "spindle-crash: " << TextEscape::Escape(message) << "\n";
}

// The graceful end: quit notifications (components, then the store's flush).
void FinishGracefully(AppContext& ctx) {
    if (!ctx.options.screenshot.empty()) {
        if (!ctx.screenshot || !ctx.screenshot(ctx.options.screenshot))
            Log::Error("--screenshot: could not write " + ctx.options.screenshot);
    }
    ctx.engine.NotifyAppEvent(AppEvent::Quit);
}

// The project's quality levels, from resources/quality_settings.json; the built-in ones (with an
// error line) when the file is missing or wrong.
void InstallQualityLevels(Engine& engine) {
    std::vector<QualityLevel> levels;
    int start = 0;
    std::string text, error;
    const std::string path = Resources::Path("quality_settings.json");
    if (!ReadFile(path, text))
        error = "cannot read it";
    else if (QualityLevels::Parse(text, levels, start, error))
        error.clear();
    if (!error.empty()) {
        Log::Error(path + ": " + error + "; the built-in quality levels apply");
        levels = QualityLevels::Defaults();
        start = static_cast<int>(levels.size()) - 1;
    }
    QualityLevels::Install(engine, std::move(levels), start);
}

}  // namespace

int RunApp(int argc, char** argv, const GameInstaller& installGame) {
    AppOptions options;
    if (int rc = ParseCommandLine(argc, argv, options); rc >= 0) return rc;
    if (std::string missing = Resources::Missing(); !missing.empty()) {
        PrintError(missing);
        return 2;
    }
    if (!options.writeSounds.empty()) return WriteSounds(options.writeSounds);

    if (!options.logFile.empty() && !Log::OpenFile(options.logFile)) {
        PrintCommandLineError("--log: cannot write " + options.logFile);
        return 2;
    }
    std::string dataDir = ResolveDataDir(options);
    std::error_code ec;
    if (options.dataDir.empty())
        ec = XdgDirectories::MakePrivate(dataDir);
    else
        std::filesystem::create_directories(dataDir, ec);
    // Progress needs a directory; without one the run plays from memory (a directory the player
    // named is a command-line error).
    bool storeInMemory = false;
    if (ec || !std::filesystem::is_directory(dataDir, ec)) {
        const std::string why = ec ? ec.message() : "it is not a directory";
        if (!options.dataDir.empty()) {
            PrintCommandLineError("--data-dir: cannot use " + dataDir + ": " + why);
            return 2;
        }
        Log::Warning("cannot make the data directory " + dataDir + " (" + why +
                     "): this run's progress is kept in memory only");
        storeInMemory = true;
    }

    EngineConfig config;
    config.frameDelta = 1.0 / options.fps;
    config.seed = options.seed ? *options.seed : std::random_device{}();
    int exitCode = 0;
    {
        Engine engine(config);
        engine.app().dataPath = dataDir;
        const bool windowed = !options.headless && HasDisplay();

        // The device first: platform, clocks, network, the simulated services.
        DeviceOptions device;
        device.platform =
            options.platform == "android" ? RuntimePlatform::Android : RuntimePlatform::LinuxPlayer;
        device.headless = !windowed;
        device.network = options.network;
        device.deviceTime = options.deviceTime;
        device.uptime = options.uptime;
        // A recorded session runs in lockstep with what a replay can repeat: its device clock
        // anchored to the moment it starts (the header carries it), the simulated services
        // answering on the frame, as they do headless.
        if (!options.record.empty()) {
            device.headless = true;
            if (device.deviceTime.empty()) device.deviceTime = DeviceClock::SystemLocalTime().ToIso();
            if (!device.uptime) device.uptime = std::round(DeviceClock::SystemUptime() * 1000) / 1000;
        }
        if (std::string error = Device::Install(engine, device); !error.empty()) {
            PrintError(error);
            return 2;
        }
        // Then the third parties' SDKs on it: the advert networks and the review service.
        PhoneServiceOptions services;
        services.adNetworksConfig = Resources::Path("ad_networks.json");
        services.reviewConfig = Resources::Path("review_service.json");
        if (std::string error = PhoneServices::Install(engine, services); !error.empty()) {
            PrintError(error);
            return 2;
        }
        // A window's sound device opens on a thread of its own, once the window system is up (see
        // RenderWindowOptions::onWindowSystemStarted); a run without a window has only the silent
        // backend, at once.
        bool audioInstalled = false;
        auto installAudio = [&] {
            if (audioInstalled) return;
            audioInstalled = true;
            AudioSystem::Install(engine, windowed);
        };
        if (!windowed) installAudio();
        InstallQualityLevels(engine);
        if (!options.remoteSettings.empty()) RemoteSettings::Instance().SetUrl(options.remoteSettings);
        engine.SubscribeAppEvents([](AppEvent e) {
            if (e == AppEvent::Foreground) RemoteSettings::Instance().Fetch();
        });

        PreferenceStore store(storeInMemory ? "" : (std::filesystem::path(dataDir) / "prefs.db").string());
        PreferenceStore::SetCurrent(&store);
        // What the game paints and synthesises at run time, kept for the next run where the
        // desktop keeps caches (whatever the data directory: the pictures are the same for all).
        std::unique_ptr<BuildCache> buildCache;
        if (auto where = BuildCache::UserDirectory()) {
            buildCache = std::make_unique<BuildCache>(*where);
            BuildCache::SetCurrent(buildCache.get());
        }
        // Pending writes reach the file when the application leaves the screen or quits.
        engine.SubscribeAppEvents([&store](AppEvent e) {
            if (e != AppEvent::Foreground) store.Save();
        });

        ScriptCommands commands;
        RegisterCoreCommands(commands);
        RegisterDeviceCommands(commands);
        RegisterInputCommands(commands);
        StateDump dump(engine, store);
        AppContext ctx{engine, options, store, commands, dump};
        if (installGame) installGame(ctx);
        if (options.autoplay) InstallAutoplay(ctx, !windowed);
        std::unique_ptr<Recorder> recorder;
        if (!options.record.empty()) {
            std::string error;
            recorder = Recorder::Open(ctx, device.deviceTime, *device.uptime, argc, argv, error);
            if (!recorder) {
                PrintCommandLineError("--record: " + error);
                return 2;
            }
        }

        std::vector<ScriptLine> script;
        if (!options.script.empty()) {
            std::ifstream in(options.script, std::ios::binary);
            if (!in) {
                PrintError("--script: cannot read " + options.script);
                return 2;
            }
            std::string error;
            auto parsed = commands.Parse(in, options.script, error);
            if (!parsed) {
                PrintError(error);
                return 2;
            }
            script = std::move(*parsed);
        }

        // A window when there is a display; when GL cannot start, the game goes on headless. A
        // headless run that takes screenshots draws them offscreen, only when it takes one.
        bool wantsPictures = !options.screenshot.empty() ||
                             std::any_of(script.begin(), script.end(),
                                         [](const ScriptLine& l) { return l.command == "screenshot"; });
        // The window reopens where the last launch's left off (a file of its own, beside no
        // progress: a recorded session replays to the same store whatever the window did).
        RenderSystem::WindowOptions window;
        window.profile = options.gl == "es" ? GlProfile::Es : GlProfile::Desktop;
        window.onWindowSystemStarted = installAudio;
        if (windowed) {
            ctx.windowStateFile = WindowState::DefaultPath().value_or("");
            if (!ctx.windowStateFile.empty()) window.place = WindowState::Load(ctx.windowStateFile);
        }
        RenderSystem* renderer =
            windowed ? RenderSystem::Install(engine, RenderSystem::Backend::Gl, window) : nullptr;
        if (!renderer && wantsPictures) {
            if (RenderSystem* offscreen =
                    RenderSystem::Install(engine, RenderSystem::Backend::GlOffscreen, window))
                offscreen->SetDrawOnDemand(true);
        }
        if (!RenderSystem::Get()) RenderSystem::Install(engine, RenderSystem::Backend::Null);
        installAudio();  // when no window system came up
        InstallDeviceOverlay(engine);
        ctx.screenshot = [](const std::string& path) {
            RenderSystem* r = RenderSystem::Get();
            return r && r->Screenshot(path);
        };

        if (!options.scene.empty() && !engine.HasScene(options.scene)) {
            PrintCommandLineError("--scene: no scene named \"" + options.scene + "\"");
            return 2;
        }
        if (engine.sceneNames().empty()) engine.RegisterScene("Empty", [] {});
        engine.LoadSceneNow(options.scene.empty() ? engine.sceneNames().front() : options.scene);

        // Frame figures: for --stats, and for the window's F3 overlay.
        std::unique_ptr<RunStats> stats;
        if (options.stats || renderer) stats = std::make_unique<RunStats>(options.stats);
        ctx.stats = stats.get();
        if (options.stats)
            if (RenderSystem* r = RenderSystem::Get()) r->CountFrames();

        // A window came from the desktop module, which brings its event loop too.
        if (renderer)
            DesktopBackends::Load()->windowedLoop(ctx, script);
        else
            RunHeadlessLoop(ctx, script);
        if (options.stats) std::cout << stats->Report() << std::flush;

        if (recorder) recorder->Finish(ctx.end == AppContext::End::Kill);
        if (ctx.end == AppContext::End::Kill) {
            // Ends at once, as a killed process would: no quit notifications, no store flush.
            Log::CloseFile();
            std::fflush(stdout);
            std::fflush(stderr);
            std::_Exit(ctx.exitCode);
        }
        FinishGracefully(ctx);
        if (!ctx.exitMessage.empty()) PrintError(ctx.exitMessage);
        exitCode = ctx.exitCode;
        PreferenceStore::SetCurrent(nullptr);
    }
    Log::CloseFile();
    return exitCode;
}

}  // namespace engine
