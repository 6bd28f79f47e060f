#include "screens/GameUiManager.h"

namespace spindle {

void GameUiManager::UiUpdate(float pro, int cnt) {
    progress = pro;
    score = cnt;
}

void GameUiManager::FireProgressVisible(bool isVisible, const engine::Color&) {
    fireRingVisible = isVisible;
}

void GameUiManager::FireWarningVisible(bool isVisible) {
    fireWarningVisible = isVisible;
}

void GameUiManager::SetImageColorSet(const engine::Color&) {}

}  // namespace spindle
