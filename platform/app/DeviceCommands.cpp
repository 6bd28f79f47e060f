// Needs the application's script table (sc_app); kept apart so it can move into platform/app.
#include "platform/app/DeviceCommands.h"

#include "platform/app/AppContext.h"
#include "platform/app/ScriptCommands.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/device/NativeMessages.h"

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
    // A message from the native ad layer to the game's ad-event receiver; "\n" stands for a line feed.
    commands.RegisterRestOfLine("native", "native TEXT", nullptr,
                                [](AppContext&, const std::vector<std::string>& a) -> std::function<bool()> {
                                    std::string text;
                                    for (size_t i = 0; i < a[0].size(); ++i) {
                                        if (a[0][i] == '\\' && i + 1 < a[0].size() && a[0][i + 1] == 'n') {
                                            text += '\n';
                                            ++i;
                                        } else
                                            text += a[0][i];
                                    }
                                    NativeMessages::Send("CallBackSDK", "ForwardEvent", std::move(text));
                                    return nullptr;
                                });
    // The player sets the phone's clock: its local time reads T from now on.
    commands.Register(
        "device-time", "device-time T (ISO 8601 local time)", 1, 1,
        [](const std::vector<std::string>& a) -> std::string {
            std::string why;
            return LocalDateTime::ParseIso(a[0], &why) ? "" : why;
        },
        [](AppContext& ctx, const std::vector<std::string>& a) -> std::function<bool()> {
            const LocalDateTime t = *LocalDateTime::ParseIso(a[0]);
            Device::Of(ctx.engine).clock().AnchorLocalTime(t);
            Log::Info("device: local time " + t.ToIso());
            return nullptr;
        });
}

}  // namespace engine
