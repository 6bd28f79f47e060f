#include "platform/device/Device.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Application.h"
#include "platform/core/DesktopBackends.h"
#include "platform/core/Log.h"
#include "platform/device/MainThreadExecutor.h"

namespace engine {

namespace {

std::optional<double> ParseSeconds(const std::string& s) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v) || v < 0 || v > DeviceClock::kMaxUptime)
        return std::nullopt;
    return v;
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

}  // namespace

Device::Device(Engine& engine)
    : engine_(engine),
      mainThread_(std::this_thread::get_id()),
      baseReal_(engine.clock().realTime),
      info_(engine.app().platform == RuntimePlatform::Android ? DeviceInfo::Android()
                                                              : DeviceInfo::Desktop()),
      clock_([this] { return RealElapsed(); }) {
    MainThreadExecutor::Bind(&engine_.mainThread(), mainThread_);
    clock_.AnchorToSystem();  // headless until told otherwise

    AndroidBridge::Environment env;
    env.now = [this] { return RealElapsed(); };
    env.uptimeMillis = [this] { return clock_.UptimeMillis(); };
    env.osText = [this] { return info().operatingSystem; };
    env.packageName = engine_.app().identifier;
    env.synchronousUi = true;
    android_ = std::make_unique<AndroidBridge>(std::move(env));

    opener_.SetWindowed(false);
    engine_.app().urlOpener = [this](const std::string& url) { return opener_.Open(url); };
}

Device::~Device() {
    // The other threads stop before the main thread's queue goes away under them.
    android_.reset();
    engine_.app().urlOpener = nullptr;
    MainThreadExecutor::Unbind(&engine_.mainThread());
}

Device& Device::Of(Engine& engine) {
    if (Device* d = engine.GetSystem<Device>()) return *d;
    return engine.AddSystem<Device>(engine);
}

Device& Device::Current() {
    return Of(Engine::Current());
}

std::string Device::Install(Engine& engine, const DeviceOptions& options) {
    return Of(engine).Configure(options);
}

double Device::RealElapsed() const {
    if (std::this_thread::get_id() == mainThread_) return engine_.clock().realTime - baseReal_;
    return publishedReal_.load(std::memory_order_acquire);
}

void Device::SetHeadless(bool headless) {
    headless_ = headless;
    opener_.SetWindowed(!headless);
    android_->SetSynchronousUi(headless);
}

void Device::SetNetwork(bool on) {
    engine_.app().reachability =
        on ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

DeviceInfo Device::info() const {
    std::lock_guard lock(infoMutex_);
    return info_;
}

void Device::SetInfo(DeviceInfo info) {
    std::lock_guard lock(infoMutex_);
    info_ = std::move(info);
}

std::string Device::Configure(const DeviceOptions& options) {
    // Check everything before changing anything.
    std::optional<LocalDateTime> deviceTime;
    std::string timeText = options.deviceTime, timeSource = "--device-time";
    if (timeText.empty() && options.readEnvironment) {
        timeText = Env("SPINDLE_DEVICE_TIME");
        timeSource = "SPINDLE_DEVICE_TIME";
    }
    if (!timeText.empty()) {
        std::string why;
        deviceTime = LocalDateTime::ParseIso(timeText, &why);
        if (!deviceTime) return timeSource + ": " + why;
    }
    std::optional<double> uptime = options.uptime;
    if (uptime && (!std::isfinite(*uptime) || *uptime < 0 || *uptime > DeviceClock::kMaxUptime))
        return "--uptime: not a number of seconds from 0 to 1000000000";
    if (!uptime && options.readEnvironment) {
        std::string text = Env("SPINDLE_UPTIME");
        if (!text.empty()) {
            uptime = ParseSeconds(text);
            if (!uptime)
                return "SPINDLE_UPTIME: \"" + text + "\" is not a number of seconds from 0 to 1000000000";
        }
    }
    engine_.app().platform = options.platform;
    bool android = options.platform == RuntimePlatform::Android;
    DeviceInfo info = android ? DeviceInfo::Android() : DeviceInfo::Desktop();
    std::string os = options.osText;
    if (os.empty() && options.readEnvironment) os = Env("SPINDLE_OS_TEXT");
    if (!os.empty()) info.operatingSystem = os;
    SetInfo(info);
    android_->SetPackageName(engine_.app().identifier);
    SetHeadless(options.headless);
    if (options.network) SetNetwork(*options.network);

    // Headless runs count from the system's readings at start on the virtual clock; windowed runs
    // read the system live. Overrides anchor either way.
    if (options.headless)
        clock_.AnchorToSystem();
    else
        clock_.Unanchor();
    if (deviceTime) clock_.AnchorLocalTime(*deviceTime);
    if (uptime) clock_.AnchorUptime(*uptime);

    // The clock's values appear only when they were set, so runs with the same flags log the same.
    std::string line = std::string("device: ") + (android ? "android" : "desktop") + ", " + info.model +
                       ", " + info.operatingSystem;
    if (deviceTime) line += "; local time " + deviceTime->ToIso();
    if (uptime) {
        char up[48];
        std::snprintf(up, sizeof up, "; up-time %.3f s", *uptime);
        line += up;
    }
    Log::Info(line + (options.headless ? "" : "; windowed"));
    return "";
}

namespace {
// Text in quotes on one log line, escaped as the bridge's own lines are.
std::string Quoted(const std::string& text) {
    return AndroidBridge::Describe(JavaValue(text));
}
}  // namespace

std::optional<ToastScreen::Shown> Device::CurrentToast() {
    if (std::optional<AndroidBridge::Toast> t = android_->latestToast())
        toasts_.Take(t->serial, t->text, t->seconds(), t->shownAt);
    return toasts_.Current(RealElapsed());
}

void Device::ShowToast(const std::string& text) {
    Log::Info("toast: " + Quoted(text));
    toasts_.Show(text, ToastScreen::kShortSeconds, RealElapsed());
}

void Device::SetClipboardText(const std::string& text) {
    clipboard_ = text;
    // In a window the text goes where the player pastes from; a headless run only keeps it. The
    // clipboard belongs to the window, so a run that opened none never loads the desktop module.
    bool system = false;
    if (const DesktopBackends::Services* desktop = headless_ ? nullptr : DesktopBackends::Loaded();
        desktop && desktop->setClipboard) {
        std::string refusal;
        system = desktop->setClipboard(text, &refusal);
        if (!refusal.empty()) {
            Log::Warning("clipboard: the desktop refused the text: " + refusal);
            return;
        }
    }
    Log::Info("clipboard: " + Quoted(text) + (system ? "" : " (headless: kept, not on the desktop)"));
}

void Device::Input() {
    // A newer engine may have taken the main thread's executor and gone again (tests).
    if (!MainThreadExecutor::IsBound()) MainThreadExecutor::Bind(&engine_.mainThread(), mainThread_);
    publishedReal_.store(engine_.clock().realTime - baseReal_, std::memory_order_release);
}

}  // namespace engine
