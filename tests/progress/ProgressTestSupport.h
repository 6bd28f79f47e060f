#pragma once
// One launch of the game inside the test process: a store on a file and an engine whose device clock
// is set as the command line sets it (--device-time, --uptime, --platform). A new launch on the same
// file after the old one is gone is a restart of the process. Ending a launch without Quit() is a kill:
// writes that nobody saved are lost, as the application's own end loses them.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/device/LocalDateTime.h"
#include "platform/net/WebWorker.h"
#include "platform/store/PreferenceStore.h"

namespace progresstest {

struct LaunchOptions {
    std::string deviceTime;  // ISO 8601 local time; empty: the system's reading at start
    std::optional<double> uptime;
    engine::RuntimePlatform platform = engine::RuntimePlatform::LinuxPlayer;
};

class Launch {
public:
    explicit Launch(const std::string& storePath, const LaunchOptions& options = {})
        : store_(std::make_unique<engine::PreferenceStore>(storePath)) {
        engine::PreferenceStore::SetCurrent(store_.get());
        engine_ = std::make_unique<engine::Engine>();
        engine::DeviceOptions device;
        device.platform = options.platform;
        device.deviceTime = options.deviceTime;
        device.uptime = options.uptime;
        device.readEnvironment = false;
        std::string error = engine::Device::Install(*engine_, device);
        EXPECT_EQ(error, "");
        // As the application does: pending writes reach the file at background and quit.
        engine_->SubscribeAppEvents([store = store_.get()](engine::AppEvent e) {
            if (e != engine::AppEvent::Foreground) store->Save();
        });
    }
    // The application's order: the store is let go, then the engine with its objects.
    ~Launch() {
        engine::PreferenceStore::SetCurrent(nullptr);
        store_.reset();
        engine_.reset();
    }
    Launch(const Launch&) = delete;
    Launch& operator=(const Launch&) = delete;

    engine::Engine& engine() { return *engine_; }
    engine::PreferenceStore& store() { return *store_; }
    engine::DeviceClock& deviceClock() { return engine::Device::Of(*engine_).clock(); }

    // One frame after `seconds` of real time.
    void Wait(double seconds) { engine_->Frame(seconds); }
    void Background() { engine_->NotifyAppEvent(engine::AppEvent::Background); }
    void Foreground() { engine_->NotifyAppEvent(engine::AppEvent::Foreground); }
    // The graceful end: quit notifications, then the store's flush.
    void Quit() { engine_->NotifyAppEvent(engine::AppEvent::Quit); }

    // Frames until `done` holds, giving the network thread time; false after 30 s of waiting.
    bool Pump(const std::function<bool()>& done) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            engine::WebWorker::Of(*engine_)->WaitIdle(std::chrono::milliseconds(20));
            engine_->Frame();
        }
        return true;
    }

private:
    std::unique_ptr<engine::PreferenceStore> store_;
    std::unique_ptr<engine::Engine> engine_;
};

inline engine::LocalDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return *engine::LocalDateTime::FromFields(y, mo, d, h, mi, s);
}

inline double Seconds(engine::LocalDateTime::Milliseconds d) {
    return static_cast<double>(d.count()) / 1000.0;
}

}  // namespace progresstest
