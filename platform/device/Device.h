#pragma once
// The device the game runs on, one per engine: its clock and up-time, what it says about itself, the
// safe address opener, the simulated Android bridge (on the Android platform), the toasts it shows
// and the desktop's clipboard. It takes part in the frame loop: at the input step it answers what
// the simulated services owe by now. The third parties' SDKs (advert networks, in-app review) live
// beside it, in platform/services.
//
// The application installs it once at start-up from the command line (Install); anything that needs
// it earlier or in a test gets one with default settings (desktop, headless, the system's clocks).
// Game code reaches it on the main thread through Device::Current() and the facades of this module.

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/device/AndroidBridge.h"
#include "platform/device/DeviceClock.h"
#include "platform/device/SystemInfo.h"
#include "platform/device/ToastScreen.h"
#include "platform/device/UrlOpener.h"
#include "platform/services/AdScreen.h"
#include "platform/services/AdSimulator.h"
#include "platform/services/ReviewService.h"

namespace engine {

struct DeviceOptions {
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;  // --platform
    bool headless = true;          // --headless (or no display): nothing leaves the process
    std::optional<bool> network;   // --network on|off
    std::string deviceTime;        // --device-time, ISO 8601 local time; else $SPINDLE_DEVICE_TIME
    std::optional<double> uptime;  // --uptime, seconds; else $SPINDLE_UPTIME
    std::string osText;            // operating-system text; else $SPINDLE_OS_TEXT, else the platform's
    bool readEnvironment = true;   // tests turn the environment variables off
};

class Device : public EngineSystem {
public:
    explicit Device(Engine& engine);
    ~Device() override;
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // The engine's device, made with default settings on first use.
    static Device& Of(Engine& engine);
    // The running engine's device (main thread).
    static Device& Current();
    // Sets the engine's device up from the command line. Returns an error text naming the option
    // (a malformed --device-time ...), empty when all is well.
    static std::string Install(Engine& engine, const DeviceOptions& options);
    std::string Configure(const DeviceOptions& options);

    Engine& engine() { return engine_; }
    bool headless() const { return headless_; }
    // Headless: no process is started, and other threads' work is waited for so runs repeat exactly.
    void SetHeadless(bool headless);
    // Real seconds since the device was made: the engine's real time (virtual in headless runs).
    // Safe from any thread; other threads see the value of the latest frame.
    double RealElapsed() const;
    void SetNetwork(bool on);

    DeviceInfo info() const;
    void SetInfo(DeviceInfo info);

    DeviceClock& clock() { return clock_; }
    UrlOpener& urlOpener() { return opener_; }
    AndroidBridge& android() { return *android_; }

    // The toast on screen (an Android toast of the bridge, or one of the desktop's own), if any.
    std::optional<ToastScreen::Shown> CurrentToast();
    // A short toast of the desktop's own (logged as "toast: ...").
    void ShowToast(const std::string& text);
    const ToastScreen& toasts() const { return toasts_; }
    // Puts text on the desktop's clipboard: the system's, in a window; headless runs keep it here
    // only. Logged either way.
    void SetClipboardText(const std::string& text);
    const std::string& clipboardText() const { return clipboard_; }

    void Input() override;

private:
    Engine& engine_;
    const std::thread::id mainThread_;
    const double baseReal_;
    std::atomic<double> publishedReal_{0};
    mutable std::mutex infoMutex_;
    DeviceInfo info_;
    bool headless_ = true;

    DeviceClock clock_;
    UrlOpener opener_;
    ToastScreen toasts_;
    std::string clipboard_;
    std::unique_ptr<AndroidBridge> android_;
};

}  // namespace engine
