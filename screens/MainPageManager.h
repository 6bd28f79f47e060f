#pragma once
// The page controller: the one object that knows every page. It shows the main menu at start and
// the result pages when the round controller asks, and owns the on-screen debug console.
//
// The pages themselves are still to come: until they land, these operations only write what they
// were asked to the log, so the round can already call them as it will call the real ones.

#include <string>

#include "platform/core/Engine.h"

namespace spindle {

class GameUiManager;

class MainPageManager : public engine::ComponentT<MainPageManager> {
public:
    static MainPageManager* Instance() { return _instance.get(); }

    engine::Ref<GameUiManager> uiPage;             // the in-game display
    engine::Ref<engine::SceneObject> loadingPage;  // the loading overlay

    void ShowMainMenu(bool show);
    void ShowGameOver(bool canContinue, int scores);
    void ShowWin(int level);
    void DebugOut(const std::string& str);

    void OnCreate() override { _instance.SetNewest(this); }

private:
    static inline engine::InstanceSlot<MainPageManager> _instance;
};

}  // namespace spindle
