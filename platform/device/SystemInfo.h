#pragma once
// What the device says about itself: its model, its name and the operating-system text. Desktop
// runs describe this machine (the Linux kernel text); Android runs describe a simulated phone whose
// text carries its API level the way Android's does ("Android OS 13 / API-33 (TQ3A.230805.001)").
// SystemInfo reads the running engine's device (main thread); tests set the values through it.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct DeviceInfo {
    std::string model;
    std::string name;
    std::string operatingSystem;

    static DeviceInfo Desktop();
    static DeviceInfo Android(int apiLevel = 33);
};

// Android's API level read from an operating-system text the way the game's haptics read it: the
// three characters after the first "-", blanks around the number allowed ("Android OS 10 / API-29
// (QP1A)" gives 29). Nothing when there is no "-" or no number there.
std::optional<int> AndroidApiLevel(std::string_view operatingSystem);

class SystemInfo {
public:
    static std::string deviceModel();
    static std::string deviceName();
    static std::string operatingSystem();
    static void Set(DeviceInfo info);
    static DeviceInfo Get();
};

}  // namespace engine
