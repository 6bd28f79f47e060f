#pragma once
// The toast the device shows, for the interface layer to draw (main thread only): a short line of
// text near the bottom of the screen for a couple of seconds, one at a time, a newer one replacing
// the one up, as Android shows them. The Android toasts of the simulated bridge and the desktop's
// own notices (a share copied to the clipboard) both end up here.

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class ToastScreen {
public:
    // Android's two lengths.
    static constexpr double kShortSeconds = 2.0, kLongSeconds = 3.5;

    struct Shown {
        std::string text;
        double shownAt = 0, seconds = kShortSeconds;  // real seconds since start
        // How opaque it is at `now`: it fades in and out at its ends; 0 outside its time.
        float Opacity(double now) const;
    };

    void Show(std::string text, double seconds, double now);
    // The toast on screen at `now`, if any.
    std::optional<Shown> Current(double now) const;
    // The last one shown, up or not.
    const std::optional<Shown>& last() const { return last_; }

    // Takes a toast recorded elsewhere (the Android bridge), once: `serial` tells a new one.
    void Take(uint64_t serial, std::string text, double seconds, double shownAt);

private:
    std::optional<Shown> last_;
    uint64_t taken_ = 0;
};

}  // namespace engine
