/*
 * Start only launches the coroutine; the wait and the scene switch happen in LoadAfterHold on
 * later frames.
 */
#include "gameplay/SceneLoadingManager.h"

#include "platform/core/Engine.h"

namespace spindle {

void SceneLoadingManager::Start() {
    StartCoroutine(LoadAfterHold());
}

engine::Coroutine SceneLoadingManager::LoadAfterHold() {
    co_await engine::WaitForSeconds{kHoldSeconds};
    engine::Engine::Current().LoadScene("Play");
}

}  // namespace spindle
