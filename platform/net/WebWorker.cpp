/*
 * Returns the engine's existing worker, or has the desktop module build one around the main thread
 * queue and gives it to the engine.
 */
#include "platform/net/WebWorker.h"

#include "platform/core/DesktopBackends.h"
#include "platform/core/Engine.h"

namespace engine {

WebWorker* WebWorker::Of(Engine& engine) {
    if (auto* w = engine.GetSystem<WebWorker>()) return w;
    const DesktopBackends::Services* desktop = DesktopBackends::Load();
    if (!desktop || !desktop->webWorker) return nullptr;
    return &engine.AdoptSystem<WebWorker>(desktop->webWorker(engine.mainThread()));
}

}  // namespace engine
