// Needs the application's script table (sc_app); kept apart so it can move into platform/app.
#include "platform/app/DeviceCommands.h"

#include "platform/app/AppContext.h"
#include "platform/app/ScriptCommands.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"

namespace engine {

void RegisterDeviceCommands(ScriptCommands& commands) {
    commands.Register(
        "network", "network on|off", 1, 1,
        [](const std::vector<std::string>& a) -> std::string {
            return a[0] == "on" || a[0] == "off" ? "" : "\"" + a[0] + "\" is neither on nor off";
        },
        [](AppContext& ctx, const std::vector<std::string>& a) -> std::function<bool()> {
            bool on = a[0] == "on";
            Device::Of(ctx.engine).SetNetwork(on);
            Log::Info(std::string("device: network ") + (on ? "on" : "off"));
            return nullptr;
        });
}

}  // namespace engine
