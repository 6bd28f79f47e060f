#pragma once
// The page controller: the one object that knows every page. It shows the main menu at start and the
// result pages when the round controller asks, resets the round from those pages' buttons, gates the
// shop behind an interstitial, keeps the coin labels current, starts the adverts after a short delay
// and owns the on-screen debug console (at most 35 lines) that other parts write to. The most recently
// created controller is the instance.

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

namespace spindle {

class BannerManager;
class GameManager;
class GameOverPage;
class GameUiManager;
class GameWinPage;
class MainMenuManager;
class MessagePage;
class RatePage;
class ShopPageManager;

class MainPageManager : public engine::ComponentT<MainPageManager> {
public:
    static MainPageManager* Instance() { return _instance.get(); }

    engine::Ref<engine::Text> debugTxt;     // the debug console; works while its object is active
    engine::Ref<engine::Text> coin;         // coin balance on the menu
    engine::Ref<engine::Text> coinWinTxt;   // ... on the level-complete page
    engine::Ref<engine::Text> coinLoseTxt;  // ... on the game-over page
    engine::Ref<GameUiManager> uiPage;      // the in-game display
    engine::Ref<GameManager> gamePage;      // the round controller
    engine::Ref<MainMenuManager> mainMenuPage;
    engine::Ref<GameOverPage> gameOverPage;
    engine::Ref<GameWinPage> gameWinPage;
    engine::Ref<RatePage> ratePage;
    engine::Ref<ShopPageManager> shopPage;
    engine::Ref<MessagePage> msgPage;
    engine::Ref<BannerManager> bannerPage;         // the ad front's banner; nothing here uses it
    engine::Ref<engine::SceneObject> loadingPage;  // the loading overlay of the interstitial gates
    // Every page on the canvas, the menu, the in-game display and the loading overlay among them.
    std::vector<engine::Ref<engine::SceneObject>> pages;
    bool isShopPage = false;  // the shop gate ran; the shop switches to its skins
    float downScale = 0.93f;
    float downSpeed = 0.25f;
    float upSpeed = 0.25f;

    // true: shows the menu (its onShowWnd runs each time); false: hides it if it is visible.
    void ShowMainMenu(bool show);
    void ShowGameOver(bool canContinue, int scores);
    void ShowWin(int level);
    void ShowMessage(const std::string& text);
    // Shows the rating page when it allows; returns whether it did.
    bool ShowRateUS(bool force);

    // Button handlers: each bounces the pressed control, then acts.
    void PlayMainBtnClick(engine::SceneObject* btnObj);
    void NextBtnClick(engine::SceneObject* btnObj);
    void RestartBtnClick(engine::SceneObject* btnObj);
    void HomeBtnClick(engine::SceneObject* btnObj);
    void ShopBtnClick(engine::SceneObject* btnObj);
    void OnClickWatchRewaredToEarnCoin(engine::SceneObject* btnObj);
    // Adds 15 coins when `complate` holds.
    void CompleteMethod(bool complate);

    // One line on the debug console, shown as given (text from outside is escaped by the caller,
    // TextEscape); the 36th line clears it first.
    void DebugOut(const std::string& str);
    // An engine log record as a console line ("log W ...", "log Ex ..."). Nothing subscribes it.
    void HandleLog(const std::string& logString, const std::string& stackTrace, engine::LogType type);
    void InitADS();

    // Lines on the console since it was last cleared.
    int DebugLines() const { return m_txtDebugLines; }

    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Marks each page but the menu and the in-game display as covering the play area.
    void CoverPages();
    void WriteFPS();
    // The steps Next, Restart and Home share.
    void NewBackground();
    void ChangeBall();
    void ResetStars();

    int m_txtDebugLines = 0;
    float fps = 0;  // the last frame-rate sample

    static inline engine::InstanceSlot<MainPageManager> _instance;
};

}  // namespace spindle
