#include "screens/MainPageManager.h"

#include "platform/core/Log.h"

namespace spindle {

void MainPageManager::ShowMainMenu(bool show) {
    engine::Log::Info(std::string("ShowMainMenu ") + (show ? "True" : "False"));
}

void MainPageManager::ShowGameOver(bool canContinue, int scores) {
    engine::Log::Info(std::string("ShowGameOver ") + (canContinue ? "True" : "False") + " " +
                      std::to_string(scores));
}

void MainPageManager::ShowWin(int level) {
    engine::Log::Info("ShowWin " + std::to_string(level));
}

void MainPageManager::DebugOut(const std::string& str) {
    engine::Log::Info("console: " + str);
}

}  // namespace spindle
