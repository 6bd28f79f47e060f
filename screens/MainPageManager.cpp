#include "screens/MainPageManager.h"

#include "ads/AdmobAdManager.h"
#include "ads/MainAdManager.h"
#include "gameplay/BackgroudManager.h"
#include "gameplay/BallManager.h"
#include "gameplay/GameManager.h"
#include "platform/core/Clock.h"
#include "platform/core/TextEscape.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PlayAreaCover.h"
#include "progress/AntiTime.h"
#include "progress/CoinCounter.h"
#include "progress/DebugConsole.h"
#include "progress/ManageStat.h"
#include "screens/GameOverPage.h"
#include "screens/GameUiManager.h"
#include "screens/GameWinPage.h"
#include "screens/MainMenuManager.h"
#include "screens/MessagePage.h"
#include "screens/RatePage.h"
#include "screens/ShopPageManager.h"
#include "screens/WindManage.h"

namespace spindle {

namespace {

const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}

}  // namespace

void MainPageManager::OnCreate() {
    _instance.SetNewest(this);
    if (auto* canvas = GetComponent<engine::Canvas>())
        canvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
    // The statistics and other parts write their console lines through here; the sink looks the
    // controller up on each line, so it never reaches one that is gone.
    DebugConsole::sink = [](const std::string& line) {
        if (MainPageManager* pages = Instance())
            pages->DebugOut(line);
        else
            engine::Log::Info(line);
    };
}

void MainPageManager::OnDestroy() {
    if (Instance() == this) DebugConsole::sink = nullptr;
}

void MainPageManager::Start() {
    CoverPages();
    DebugOut(std::string("FIRST launch: ") + TrueFalse(!engine::Prefs::HasKey("init_ads_delay")));
    DebugOut("DAY: " + std::to_string(ManageStat::Instance()->DaysFromStart()));
    DebugOut("Anti CHEAT: " + AntiTime::Instance()->StrDebug());
    // The very first launch starts the adverts after 1 s, every later one after 0.1 s.
    Invoke([this] { InitADS(); }, engine::Prefs::GetFloat("init_ads_delay", 1));
    engine::Prefs::SetFloat("init_ads_delay", 0.1f);
    engine::Prefs::Save();
    if (MainMenuManager* menu = mainMenuPage.get()) menu->WindShow(true);
    InvokeRepeating([this] { WriteFPS(); }, 1, 0.5f);
}

void MainPageManager::CoverPages() {
    // A finger reaches the round through two pages only: the menu, where a touch starts the round,
    // and the in-game display, the round's own overlay (whatever it shows, its hints too, is part of
    // the round). Every other page covers the play area while it shows, so a finger that goes down
    // on it never drives the ball: the result pages, the shop, settings, the rating page, the
    // message, the quit dialog and the loading overlay.
    const engine::SceneObject* menu = mainMenuPage ? mainMenuPage->sceneObject() : nullptr;
    const engine::SceneObject* display = uiPage ? uiPage->sceneObject() : nullptr;
    for (const auto& ref : pages) {
        engine::SceneObject* page = ref.get();
        if (page && page != menu && page != display && !page->GetComponent<engine::PlayAreaCover>())
            page->AddComponent<engine::PlayAreaCover>();
    }
}

void MainPageManager::Update() {
    const CoinCounter* wallet = CoinCounter::Instance();
    if (!wallet) return;
    const std::string balance = std::to_string(wallet->Coins());
    for (engine::Text* label : {coin.get(), coinWinTxt.get(), coinLoseTxt.get()})
        if (label) label->text = balance;
}

void MainPageManager::WriteFPS() {
    const float dt = engine::Time::unscaledDeltaTime();
    fps = dt > 0 ? 1 / dt : 0;
}

void MainPageManager::InitADS() {
    engine::Log::Info("Tobrin Load Ad");
    if (AdmobAdManager* admob = AdmobAdManager::Instance()) admob->ShowAppOpenAd();
    if (MainAdManager* ads = MainAdManager::Instance()) ads->Load_Banner_Main();
}

void MainPageManager::ShowMainMenu(bool show) {
    MainMenuManager* menu = mainMenuPage.get();
    if (!menu) return;
    if (show)
        menu->WindShow(true);
    else if (menu->IsVisible())
        menu->WindShow(false);
}

void MainPageManager::ShowGameOver(bool canContinue, int scores) {
    if (GameOverPage* page = gameOverPage.get()) page->Visible(canContinue, scores, 0);
}

void MainPageManager::ShowWin(int level) {
    if (GameWinPage* page = gameWinPage.get()) page->WiningPageVisible(level);
}

void MainPageManager::ShowMessage(const std::string& text) {
    if (MessagePage* page = msgPage.get()) page->MassageVisible(text);
}

bool MainPageManager::ShowRateUS(bool force) {
    RatePage* page = ratePage.get();
    const bool can = page && page->CanVisible(force);
    if (can) page->WindShow(true);
    return can;
}

void MainPageManager::PlayMainBtnClick(engine::SceneObject* btnObj) {
    PressBounce(btnObj, downScale, downSpeed, upSpeed, this, [this] {
        engine::Log::Info("Earn Button Click");
        ShowMainMenu(false);
    });
}

void MainPageManager::NewBackground() {
    if (BackgroudManager* bg = BackgroudManager::Instance()) bg->Changebg();
}

void MainPageManager::ChangeBall() {
    if (BallManager* ball = BallManager::Instance()) ball->ChangeBallCover();
}

void MainPageManager::ResetStars() {
    GameManager* round = gamePage.get();
    if (!round) return;
    round->cntStar = 0;
    if (engine::Text* label = round->starTxt.get()) label->text = "0";
}

void MainPageManager::NextBtnClick(engine::SceneObject* btnObj) {
    PressBounce(btnObj, downScale, downSpeed, upSpeed, this, [this] {
        // The win has stored the next level already (a quit on the win card keeps it): Next only
        // builds its tower. The running score carries over (a crash clears it, a win does not).
        NewBackground();
        ManageStat* stat = ManageStat::Instance();
        if (GameWinPage* page = gameWinPage.get()) page->WindHide();
        if (GameManager* round = gamePage.get()) round->Restart();
        if (GameUiManager* ui = uiPage.get()) ui->UiUpdate(0, stat->cntScore);
        ShowMainMenu(true);
        ResetStars();
    });
}

void MainPageManager::RestartBtnClick(engine::SceneObject* btnObj) {
    PressBounce(btnObj, downScale, downSpeed, upSpeed, this, [this] {
        NewBackground();
        if (GameOverPage* page = gameOverPage.get()) page->WindHide();
        ShowMainMenu(true);
        if (GameUiManager* ui = uiPage.get()) ui->UiUpdate(0, 0);
        if (GameManager* round = gamePage.get()) round->Restart();
        ChangeBall();
        ResetStars();
    });
}

void MainPageManager::HomeBtnClick(engine::SceneObject* btnObj) {
    PressBounce(btnObj, downScale, downSpeed, upSpeed, this, [this] {
        NewBackground();
        if (GameOverPage* page = gameOverPage.get()) page->WindHide();
        if (GameWinPage* page = gameWinPage.get()) page->WindHide();
        ShowMainMenu(true);
        if (GameUiManager* ui = uiPage.get()) ui->UiUpdate(0, 0);
        if (GameManager* round = gamePage.get()) round->Restart();
        ChangeBall();
        ResetStars();
    });
}

void MainPageManager::ShopBtnClick(engine::SceneObject* btnObj) {
    PressBounce(btnObj, downScale, downSpeed, upSpeed, this, [this] {
        isShopPage = true;
        StartCoroutine(InterstitialGate(
            loadingPage, 1.5f, 0.02f, [] { engine::Log::Info("Tobrin Show Interstitial"); },
            [this] {
                if (ShopPageManager* shop = shopPage.get()) shop->WindShow(true);
            }));
    });
}

void MainPageManager::OnClickWatchRewaredToEarnCoin(engine::SceneObject* btnObj) {
    // The coins come from the ad front when the network reports the reward; nothing is granted here.
    PressBounce(btnObj, downScale, downSpeed, upSpeed, this, [] {
        RequestRewarded();
        engine::Log::Info("Tobrin Earn Complete Method");
    });
}

void MainPageManager::CompleteMethod(bool complate) {
    if (!complate) return;
    if (CoinCounter* wallet = CoinCounter::Instance()) wallet->AddCoins(15);
}

void MainPageManager::DebugOut(const std::string& str) {
    engine::Text* label = debugTxt.get();
    if (!label || !label->sceneObject()->activeInHierarchy()) return;
    if (m_txtDebugLines > 34) {
        label->text.clear();
        m_txtDebugLines = 0;
    }
    // The game's own lines are shown as they are, line breaks and all; callers escape what they
    // bring from outside.
    label->text += str + "\n";
    ++m_txtDebugLines;
}

void MainPageManager::HandleLog(const std::string& logString, const std::string&, engine::LogType type) {
    std::string line = "log ";
    line += engine::LogTypeName(type)[0];
    if (type == engine::LogType::Exception) line += 'x';
    // A record may carry any text from outside: shown escaped, as the log shows it.
    DebugOut(line + " " + engine::TextEscape::Escape(logString));
}

}  // namespace spindle
