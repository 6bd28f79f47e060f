/*
 * Logs one fixed line per trigger contact, ignoring the collider.
 */
#include "gameplay/FinisherManager.h"

#include "platform/core/Log.h"

namespace spindle {

void FinisherManager::OnTriggerEnter(engine::Collider& /*other*/) {
    engine::Log::Info("This is a");
}

}  // namespace spindle
