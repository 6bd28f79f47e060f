#include "scenes/Pages.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "art/Art.h"
#include "art/ArtCache.h"
#include "art/LoadingDots.h"
#include "art/PageArt.h"
#include "gameplay/BallEffectManager.h"
#include "gameplay/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/MetaPages.h"
#include "scenes/PageKit.h"
#include "scenes/ShopPages.h"
#include "screens/CoinFlightManager.h"
#include "screens/CrashFlashManager.h"
#include "screens/GameOverPage.h"
#include "screens/GameUiManager.h"
#include "screens/GameWinPage.h"
#include "screens/HoldHintManager.h"
#include "screens/LoadingLookManager.h"
#include "screens/MainMenuManager.h"
#include "screens/MainPageManager.h"
#include "screens/MessagePage.h"
#include "screens/RatePage.h"
#include "screens/RoundCheerManager.h"
#include "screens/ShopPageManager.h"
#include "screens/WinCelebrationManager.h"

namespace spindle {

namespace {

using namespace pagekit;
// Pictures are painted when a page first shows them and kept in the build cache between runs.
using artcache::Art;

// A button that closes its page.
void ClosesPage(engine::Button* button, SceneObject* page) {
    button->onClick.Add(page, [](SceneObject& p, SceneObject*) { p.SetActive(false); });
}

// ---- the pages

// A caption of the display's cheering, hidden until its moment.
Text* Cheer(const std::string& name, SceneObject* page, const std::string& text, int size, Vector2 at,
            const Color& colour) {
    Text* t = Caption(name, page, text, size, kCentre, {1000, static_cast<float>(size) * 1.5f}, at);
    t->color = colour;
    Hide(t->sceneObject());
    return t;
}

GameUiManager* BuildGameUi(SceneObject* canvas) {
    SceneObject* page = Page("GameUi", canvas, true, false);
    auto* ui = page->AddComponent<GameUiManager>();
    auto* cheer = page->AddComponent<RoundCheerManager>();

    // Fire mode warms the screen's edges, under everything the display shows.
    Image* warm =
        AddImage(FullNode("WarmTint", page), Art("Vignette", pageart::Vignette, Vector2{1080, 1920}),
                 Color(1.0f, 0.42f, 0.08f, 0));
    Hide(warm->sceneObject());
    cheer->warmTint = warm;

    SceneObject* bar = Node("LevelBar", page, {0.5f, 1}, {760, 120}, {0, -250});
    const Vector2 track{540, 36};
    auto* back = Picture("Track", bar, Art("Bar", pageart::Bar, track), kCentre, track, {0, 0},
                         Color(0.12f, 0.06f, 0.24f, 0.22f));
    auto* fill = Picture("Fill", bar, Art("Bar", pageart::Bar, track), kCentre, track, {0, 0});
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->SetFillAmount(0);
    SceneObject* group = FullNode("Progress", bar);
    Image* from =
        Picture("LevelFrom", group, Art("Disc", pageart::Disc, 116.0f), kCentre, {116, 116}, {-322, 0});
    Image* to = Picture("LevelTo", group, Art("Disc", pageart::Disc, 116.0f), kCentre, {116, 116}, {322, 0});
    ui->progress = group;
    ui->txtNo1 =
        Label("LevelText", from->sceneObject(), "1", 56, FontStyle::Bold, kInk, kCentre, {116, 90}, {0, 0});
    ui->txtNo2 =
        Label("LevelText", to->sceneObject(), "2", 56, FontStyle::Bold, kInk, kCentre, {116, 90}, {0, 0});
    ui->lvlProgressBar = fill;
    ui->bgLvlProgressBar = back;

    // The score on its plate at the right, clear of the tower's column and of what flies off it.
    const Vector2 scoreAt{-160, -440};
    cheer->scorePlate = Picture("ScorePlate", page, Art("Pill", art::Pill, 256, 150), {1, 1}, {256, 150},
                                scoreAt, Color(1, 1, 1, 0.86f))
                            ->sceneObject();
    ui->score = Label("Score", page, "0", 96, FontStyle::Display, kInk, {1, 1}, {240, 130}, scoreAt);
    cheer->scoreLabel = ui->score;

    // The fire ring around its flame, on a plate of its own at the left, shown while the meter fills
    // and in fire mode.
    SceneObject* ring = Node("FireRing", page, {0, 1}, {172, 172}, {160, -440});
    Picture("RingPlate", ring, Art("Disc", pageart::Disc, 200.0f), kCentre, {200, 200}, {0, 0},
            Color(1, 1, 1, 0.86f));
    Picture("RingBack", ring, Art("Ring", pageart::Ring, 172.0f, 24.0f), kCentre, {172, 172}, {0, 0},
            Color(0.12f, 0.06f, 0.24f, 0.22f));
    Image* meter = Picture("Ring", ring, Art("Ring", pageart::Ring, 172.0f, 24.0f), kCentre, {172, 172},
                           {0, 0}, Color(1, 1, 1, 0.85f));
    meter->type = Image::Type::Filled;
    meter->fillMethod = Image::FillMethod::Radial360;
    meter->fillOrigin = Image::FillOrigin::Top;
    meter->fillClockwise = true;
    meter->SetFillAmount(0);
    Image* flame = Picture("Fire", ring, Art("Flame", pageart::Flame, 100.0f), kCentre, {100, 100}, {0, 2});
    flame->sceneObject()->SetActive(false);  // switched on at start
    ring->SetActive(false);
    ui->circleProgressBar = ring;
    ui->circleProgressImg = meter;
    ui->fire = flame;

    SceneObject* warning = Node("FireWarning", page, {0, 1}, {78, 78}, {250, -366});
    AddImage(warning, Art("Warning", pageart::Warning, 78.0f));
    warning->SetActive(false);
    ui->warningObj = warning;

    // The cheering: a pop at the ball for each point, praise on a long run, the call-out of fire.
    // A fast run smashes a floor every few frames: enough pops that each lives out its rise.
    for (int i = 0; i < 8; ++i) {
        Text* pop = Caption("ScorePop", page, "+1", 84, {0, 0}, {240, 130}, {0, 0});
        Hide(pop->sceneObject());
        cheer->pops.emplace_back(pop);
    }
    // Praise and the call of fire over the tower's middle, between the ball and the plates at the
    // top, so they hide neither the score, the fire ring nor the level bar; the praise above the
    // call, so the two never cover each other when a run earns both at once.
    cheer->praise = Cheer("Praise", page, "GREAT!", 96, {0, 270}, Color(1.0f, 0.93f, 0.45f, 1));
    cheer->fireCall = Cheer("FireCall", page, "FIRE!", 150, {0, 100}, Color(1.0f, 0.62f, 0.16f, 1));

    // The first launch's lesson, under the ball: it takes no presses.
    auto* lesson = page->AddComponent<HoldHintManager>();
    SceneObject* hint = Node("HoldHint", page, {0.5f, 0}, {900, 420}, {0, 700});
    lesson->hint = hint;
    lesson->hand = Picture("Hand", hint, Art("Hand", pageart::Hand, 200.0f), kCentre, {200, 200}, {0, 90});
    lesson->warning =
        Picture("Warning", hint, Art("Warning", pageart::Warning, 170.0f), kCentre, {170, 170}, {0, 90});
    lesson->caption = Caption("HintText", hint, HoldHintManager::kHold, 72, kCentre, {900, 200}, {0, -130});
    Hide(hint);

    // A crash's flash, over the whole display.
    auto* crash = page->AddComponent<CrashFlashManager>();
    Image* flash = AddImage(FullNode("CrashFlash", page), nullptr, Color(1, 1, 1, 0));
    Hide(flash->sceneObject());
    crash->flash = flash;
    return ui;
}

// Coins flying to the coin pill when the wallet grows, over every page.
void BuildCoinFlight(SceneObject* canvas, GameWinPage* win) {
    SceneObject* layer = FullNode("CoinFlight", canvas);
    auto* flight = layer->AddComponent<CoinFlightManager>();
    // The pill's copy, where every page has its coin pill.
    SceneObject* pill = Node("CoinCount", layer, {0, 1}, {280, 104}, {180, -110});
    AddImage(pill, Art("Pill", art::Pill, 280, 104), Color::white());
    Picture("CoinIcon", pill, Art("Coin", art::Coin, 96), {0, 0.5f}, {84, 84}, {58, 0});
    flight->counterText =
        Label("CoinText", pill, "0", 60, FontStyle::Display, kInk, {1, 0.5f}, {170, 90}, {-96, 0});
    flight->counter = pill;
    Hide(pill);
    for (int i = 0; i < 10; ++i) {
        Image* coin = Picture("FlyingCoin", layer, Art("Coin", art::Coin, 96), {0, 0}, {96, 96}, {0, 0});
        Hide(coin->sceneObject());
        flight->coins.emplace_back(coin);
    }
    if (win)
        if (SceneObject* gain = win->sceneObject()->Find("GainPill")) flight->gainFrom = gain;
}

MainMenuManager* BuildMenu(SceneObject* canvas, MainPageManager* pages, const PageLinksData& links) {
    SceneObject* page = Page("MainMenu", canvas, false);
    auto* menu = page->AddComponent<MainMenuManager>();
    menu->storeUrl = links.store;
    menu->developerUrl = links.developer;
    menu->privacyUrl = links.privacy;
    menu->contactUrl = links.mail;

    Text* balance = CoinPill(page);
    menu->coin = balance;
    pages->coin = balance;
    Buttons earn =
        MakeButton("WatchAdButton", page, {0, 1}, {92, 92}, {382, -110}, RoundFace(92, pageart::Green()));
    Picture("Icon", earn.object, IconPicture(Icon::Plus, 48), kCentre, {48, 48}, {0, 3});
    earn.button->onClick.Add(pages, &MainPageManager::OnClickWatchRewaredToEarnCoin);

    Caption("Title", page, "SPINDLE CRASH 3D", 88, {0.5f, 0}, {1040, 120}, {0, 770});

    // Play in the middle, settings and shop well clear of it at the sides.
    Buttons play = WideButton("PlayButton", page, {0, 505}, {540, 184}, pageart::Green(), Icon::Play, "PLAY",
                              false, {0.5f, 0});
    play.button->onClick.Add(menu, &MainMenuManager::PlayBtnClick);

    Buttons settings = RoundButton("SettingsButton", page, {0, 0}, {112, 505}, 140, pageart::Purple(),
                                   Icon::Gear, "SETTINGS");
    settings.button->onClick.Add(menu, &MainMenuManager::SettingBtnClick);
    Buttons shop =
        RoundButton("ShopButton", page, {1, 0}, {-112, 505}, 140, pageart::Purple(), Icon::Bag, "SHOP");
    shop.button->onClick.Add(menu, &MainMenuManager::ShopBtnClick);
    shop.button->onClick.Add(pages, &MainPageManager::ShopBtnClick);
    menu->shopBtn = shop.object;

    // The row of small links along the bottom, spread over the width with room for their captions,
    // which stand clear of the banner strip under them.
    const float rowY = 290, step = 200, small = 120;
    Buttons share = RoundButton("ShareButton", page, {0.5f, 0}, {-2 * step, rowY}, small, pageart::Blue(),
                                Icon::Share, "SHARE");
    share.button->onClick.Add(menu, &MainMenuManager::NoAdsBtnClick);
    menu->noAdsBtn = share.object;
    Buttons more = RoundButton("MoreGamesButton", page, {0.5f, 0}, {-step, rowY}, small, pageart::Blue(),
                               Icon::Grid, "MORE");
    more.button->onClick.Add(menu, &MainMenuManager::MoreGameBtnClick);
    Buttons privacy = RoundButton("PrivacyButton", page, {0.5f, 0}, {0, rowY}, small, pageart::Blue(),
                                  Icon::Shield, "PRIVACY");
    privacy.button->onClick.Add(menu, &MainMenuManager::PrivacyPolicyBtnClick);
    Buttons contact = RoundButton("ContactButton", page, {0.5f, 0}, {step, rowY}, small, pageart::Blue(),
                                  Icon::Mail, "CONTACT");
    contact.button->onClick.Add(menu, &MainMenuManager::ContactUsBtnClick);
    Buttons vibration = RoundButton("VibrationButton", page, {0.5f, 0}, {2 * step, rowY}, small,
                                    pageart::Blue(), Icon::Vibrate, "");
    Caption("VibrationButtonCaption", page, "VIBRATE", kSmallCaption, {0.5f, 0}, {200, 44},
            {2 * step, rowY - small / 2 - 26});
    vibration.button->onClick.Add(menu, &MainMenuManager::VibrationBtnClick);
    // Its two faces: the icon RoundButton drew is the face of vibration on; the crossed one of muted.
    SceneObject* onFace = vibration.object->Find("Icon");
    onFace->SetName("VibrationIcon");
    const float iconSize = small * 0.56f;
    Image* mutedFace =
        Picture("VibrationMutedIcon", vibration.object, IconPicture(Icon::VibrateOff, iconSize), kCentre,
                {iconSize, iconSize}, {0, small * 0.035f});
    mutedFace->sceneObject()->SetActive(false);
    menu->vibrationOff = onFace;
    menu->vibrationOn = mutedFace->sceneObject();

    Buttons rate =
        RoundButton("RateButton", page, {1, 0}, {-112, 730}, small, pageart::Orange(), Icon::Star, "");
    rate.button->onClick.Add(menu, &MainMenuManager::RateUsBtnClick);
    menu->rateBtn = rate.object;
    return menu;
}

GameOverPage* BuildGameOver(SceneObject* canvas, MainPageManager* pages) {
    SceneObject* page = Page("GameOver", canvas, false);
    auto* over = page->AddComponent<GameOverPage>();
    Dim(page, 0.55f);
    pages->coinLoseTxt = CoinPill(page);

    Card(page, {0, 40}, {820, 1040}, "GAME OVER", pageart::Coral());
    Label("ScoreCaption", page, "SCORE", 46, FontStyle::Bold, kMuted, kCentre, {500, 60}, {0, 410});
    Text* total =
        Label("TotalScore", page, "0", 170, FontStyle::Display, kInk, kCentre, {760, 190}, {0, 275});
    total->sceneObject()->AddComponent<BallEffectManager>();
    over->totalScore = total;

    SceneObject* best = Node("BestPill", page, kCentre, {440, 96}, {0, 120});
    AddImage(best, Art("Pill", art::Pill, 440, 96), Color(0.93f, 0.91f, 0.99f, 1));
    Picture("Crown", best, Art("Crown", pageart::Crown, 70.0f), kCentre, {70, 70}, {-150, 4});
    Label("BestCaption", best, "BEST", 42, FontStyle::Bold, kMuted, kCentre, {140, 60}, {-40, 0});
    over->lvlScore =
        Label("BestScore", best, "0", 56, FontStyle::Display, kInk, kCentre, {190, 80}, {105, 0});

    SceneObject* restart = FullNode("RestartPanel", page);
    Buttons again = WideButton("RestartButton", restart, {0, -120}, {640, 180}, pageart::Orange(),
                               Icon::Restart, "RESTART");
    again.button->onClick.Add(pages, &MainPageManager::RestartBtnClick);
    Buttons home =
        WideButton("HomeButton", restart, {0, -330}, {640, 150}, pageart::Blue(), Icon::Home, "HOME");
    home.button->onClick.Add(pages, &MainPageManager::HomeBtnClick);
    over->restartPage = restart;

    SceneObject* offer = FullNode("ContinuePanel", page);
    Picture("TimerDisc", offer, Art("Disc", pageart::Disc, 150.0f), kCentre, {150, 150}, {0, -60},
            Color(1.0f, 0.6f, 0.2f, 1));
    over->timer =
        Label("Timer", offer, "6", 88, FontStyle::Display, Color::white(), kCentre, {150, 120}, {0, -60});
    Buttons go =
        WideButton("ContinueButton", offer, {0, -250}, {640, 180}, pageart::Green(), Icon::Video, "CONTINUE");
    go.button->onClick.Add(over, &GameOverPage::OnContinueBtnClick);
    Text* decline = Label("NoThanksButton", offer, "No, thanks", 46, FontStyle::Bold, kMuted, kCentre,
                          {420, 90}, {0, -415});
    decline->raycastTarget = true;
    auto* declineButton = decline->sceneObject()->AddComponent<engine::Button>();
    declineButton->onClick.Add(over, &GameOverPage::ContinueCancelBtnClick);
    over->noThanksBtn = decline->sceneObject();
    over->continuePage = offer;
    offer->SetActive(false);
    return over;
}

GameWinPage* BuildGameWin(SceneObject* canvas, MainPageManager* pages, const PageLinksData& links) {
    SceneObject* page = Page("GameWin", canvas, false);
    auto* win = page->AddComponent<GameWinPage>();
    win->instagramDefaultUrl = links.social;
    Dim(page, 0.45f);
    pages->coinWinTxt = CoinPill(page);

    // The card stands tall enough to cover the round's score behind it; the stars crown its top edge
    // in a burst of light.
    const float top = 470;
    Picture("Shine", page, Art("Sunburst", pageart::Sunburst, 640.0f), kCentre, {640, 640}, {0, top + 40},
            Color(1.0f, 0.96f, 0.8f, 0.9f));
    Card(page, {0, top - 530}, {820, 1060}, "", pageart::Green());
    Picture("StarLeft", page, StarPicture(150, true), kCentre, {150, 150}, {-215, top - 20});
    Picture("StarRight", page, StarPicture(150, true), kCentre, {150, 150}, {215, top - 20});
    Picture("StarMiddle", page, StarPicture(240, true), kCentre, {240, 240}, {0, top + 30});

    Text* caption = Label("Caption", page, "Level 1\nCOMPLETED!", 90, FontStyle::Display, kInk, kCentre,
                          {780, 260}, {0, top - 265});
    win->compTxt = caption;

    SceneObject* gain = Node("GainPill", page, kCentre, {400, 124}, {0, top - 475});
    AddImage(gain, Art("Pill", art::Pill, 400, 124), Color(1.0f, 0.95f, 0.82f, 1));
    Picture("CoinIcon", gain, Art("Coin", art::Coin, 96), kCentre, {96, 96}, {-120, 0});
    win->coinTxt = Label("Gain", gain, "+0", 80, FontStyle::Display, Color(0.84f, 0.48f, 0.06f, 1), kCentre,
                         {240, 110}, {50, 0});

    Buttons next = WideButton("NextButton", page, {0, top - 695}, {640, 180}, pageart::Green(), Icon::Next,
                              "NEXT", true);
    next.button->onClick.Add(pages, &MainPageManager::NextBtnClick);
    Buttons home =
        WideButton("HomeButton", page, {0, top - 900}, {640, 150}, pageart::Blue(), Icon::Home, "HOME");
    home.button->onClick.Add(pages, &MainPageManager::HomeBtnClick);

    Buttons social =
        WideButton("SocialButton", page, {0, -700}, {560, 130}, pageart::Pink(), Icon::Camera, "FOLLOW US");
    social.button->onClick.Add(win, &GameWinPage::InstagramBtnClick);
    win->instaBtn = social.object;
    Hide(social.object);

    // Confetti falling over the card each time it opens.
    auto* party = page->AddComponent<WinCelebrationManager>();
    SceneObject* confetti = FullNode("Confetti", page);
    for (int i = 0; i < 44; ++i) {
        Image* piece = Picture("Paper", confetti, nullptr, {0, 0}, {28, 42}, {0, -100});
        Hide(piece->sceneObject());
        party->pieces.emplace_back(piece);
    }

    win->rateUsPage = BuildRatePanel(page);
    return win;
}

SceneObject* BuildBackPage(SceneObject* canvas, GameManager* game) {
    SceneObject* page = Page("BackPage", canvas, false);
    Dim(page, 0.55f);
    Card(page, {0, 0}, {800, 600}, "", pageart::Blue());
    Label("Question", page, "Leave the game?", 66, FontStyle::Bold, kInk, kCentre, {760, 100}, {0, 170});
    Buttons quit =
        WideButton("QuitButton", page, {0, -10}, {560, 150}, pageart::Coral(), Icon::Power, "QUIT");
    if (game) quit.button->onClick.Add(game, &GameManager::ExitButtonClick);
    Buttons stay = MakeButton("CloseButton", page, kCentre, {560, 130}, {0, -190},
                              ButtonFace({560, 130}, pageart::Blue()));
    Label("Label", stay.object, "KEEP PLAYING", 50, FontStyle::Display, Color::white(), kCentre, {520, 90},
          {0, 6});
    ClosesPage(stay.button, page);
    return page;
}

// The loading overlay: a light veil (it takes the presses while it is up) and a small spinner low
// on the screen, so what is behind it stays in view: a crash's shatter plays on under it.
SceneObject* BuildLoadingOverlay(SceneObject* canvas) {
    SceneObject* page = Page("LoadingOverlay", canvas, false, false);
    auto* look = page->AddComponent<LoadingLookManager>();
    look->veil = Dim(page, 0.16f)->sceneObject();
    // A crash's darkening instead: the edges go dark, the shatter in the middle stays in view.
    Image* dark =
        AddImage(FullNode("Darkening", page), Art("Vignette", pageart::Vignette, Vector2{1080, 1920}),
                 Color(0.05f, 0.02f, 0.1f, 0), true);
    Hide(dark->sceneObject());
    look->darkening = dark;
    SceneObject* gate = FullNode("GateLook", page);
    look->spinner = gate;
    auto dot = Art("Dot", art::Dot, 64);
    // A dark disc under the white dots, so the spinner shows over the lightest backdrop.
    Picture("SpinnerDisc", gate, dot, {0.5f, 0}, {158, 158}, {0, 330}, Color(0.1f, 0.05f, 0.2f, 0.5f));
    SceneObject* spinner = Node("Spinner", gate, {0.5f, 0}, {120, 120}, {0, 330});
    auto* dots = spinner->AddComponent<LoadingDots>();
    dots->speed = 7;
    dots->spacing = 2 * engine::Mathf::PI / 8;
    for (int i = 0; i < 8; ++i) {
        // Clockwise from the top, so the brightening runs around like a spinner.
        const float a = (90.0f - 45.0f * static_cast<float>(i)) * engine::Mathf::Deg2Rad;
        Picture("Dot" + std::to_string(i + 1), spinner, dot, kCentre, {24, 24},
                {42 * std::cos(a), 42 * std::sin(a)}, Color(1, 1, 1, 0.95f));
    }
    return page;
}

Text* BuildDebugConsole(SceneObject* canvas) {
    SceneObject* panel = Node("DebugConsole", canvas, {0, 1}, {1040, 1010}, {540, -700});
    AddImage(panel, nullptr, Color(0, 0, 0, 0.5f));
    SceneObject* text = SceneObject::Create("DebugText", panel);
    text->AddComponent<engine::RectTransform>()->Stretch(16, 10, 16, 10);
    auto* label = text->AddComponent<Text>();
    label->fontSize = 24;
    label->color = Color(0.75f, 1.0f, 0.8f, 1);
    label->alignment = TextAnchor::UpperLeft;
    label->wrap = false;
    panel->SetActive(PagesSetup::debugConsole);
    return label;
}

}  // namespace

void BuildPages(SceneObject* canvas, GameManager* game, const PageLinksData& links,
                const std::vector<int>& skinPrices) {
    // Titles, buttons and figures in a heavy, rounded display face, as a casual game's are.
    engine::Font::SetDisplayFace(kDisplayFace);
    auto* pages = canvas->AddComponent<MainPageManager>();
    pages->gamePage = game;

    pages->uiPage = BuildGameUi(canvas);
    MainMenuManager* menu = BuildMenu(canvas, pages, links);
    pages->mainMenuPage = menu;
    pages->gameOverPage = BuildGameOver(canvas, pages);
    pages->gameWinPage = BuildGameWin(canvas, pages, links);

    SceneObject* settings = BuildSettingsPanel(canvas);
    menu->settingPage = settings;
    menu->uiSettingPage = settings;
    pages->shopPage = BuildShopPage(canvas, skinPrices);
    pages->ratePage = BuildRatePage(canvas);
    pages->msgPage = BuildMessagePage(canvas);

    SceneObject* back = BuildBackPage(canvas, game);
    BuildCoinFlight(canvas, pages->gameWinPage.get());
    pages->loadingPage = BuildLoadingOverlay(canvas);
    pages->debugTxt = BuildDebugConsole(canvas);

    if (game) {
        game->uiPage = pages;
        game->backPage = back;
    }
}

}  // namespace spindle
