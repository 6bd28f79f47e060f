/*
 * Send packs a message into a closure for the main thread, and Deliver looks the object up by name
 * when that closure runs, so the target is whatever bears the name by then. The closure owns its
 * strings, which lets the sender return first.
 */
#include "platform/device/NativeMessages.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/MainThreadExecutor.h"

namespace engine {

void NativeMessages::Send(std::string object, std::string method, std::string text) {
    MainThreadExecutor::Run([object = std::move(object), method = std::move(method), text = std::move(text)] {
        Deliver(object, method, text);
    });
}

bool NativeMessages::Deliver(const std::string& object, const std::string& method, const std::string& text) {
    SceneObject* target = Engine::Current().FindObject(object);
    if (!target) {
        Log::Warning("native message " + method + ": no active object named " + object);
        return false;
    }
    bool taken = false;
    for (NativeMessageReceiver* r : target->GetComponents<NativeMessageReceiver>())
        taken = r->ReceiveNativeMessage(method, text) || taken;
    if (!taken) Log::Warning("native message: " + object + " has no operation " + method);
    return taken;
}

}  // namespace engine
