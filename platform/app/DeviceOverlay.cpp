/*
 * Hooks a callback into the interface's top layer that asks the device for its current toast and
 * paints it with the opacity of the moment.
 */
#include "platform/app/DeviceOverlay.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/ui/ToastView.h"
#include "platform/ui/UiSystem.h"

namespace engine {

void InstallDeviceOverlay(Engine& engine) {
    auto toast = std::make_shared<ToastView>();
    // The callback shares the view but only points at the engine, which must outlive it.
    Engine* e = &engine;
    engine.System<UiSystem>().SetTopLayer([e, toast](UiDrawList& list) {
        Device& device = Device::Of(*e);
        if (std::optional<ToastScreen::Shown> shown = device.CurrentToast())
            toast->Draw(list, shown->text, shown->Opacity(device.RealElapsed()));
    });
}

}  // namespace engine
