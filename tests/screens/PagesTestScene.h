#pragma once
// The real "Play" scene, pages and all, in the test's own engine: a store (in memory, or on a file
// for tests that relaunch), the device set up as the command line would (platform, network), and
// helpers that press the interface as a player does: through the input routing, at a control's
// centre.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gameplay/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "progress/ManageStat.h"
#include "scenes/AdsScene.h"
#include "scenes/Pages.h"
#include "scenes/PlayScene.h"
#include "screens/GameOverPage.h"
#include "screens/GameUiManager.h"
#include "screens/GameWinPage.h"
#include "screens/MainMenuManager.h"
#include "screens/MainPageManager.h"
#include "tests/screens/SmashPlayer.h"
#include "tests/support/AdsConfig.h"
#include "tests/support/FrameDriver.h"

namespace pagestest {

struct WorldOptions {
    engine::RuntimePlatform platform = engine::RuntimePlatform::LinuxPlayer;
    std::optional<bool> network;
    bool debugConsole = false;
    int level = 0;          // stored before the scene is built; 0 keeps the store's
    std::string storePath;  // empty: a store in memory
    // The advert configuration's address; by default AdMob is live but nothing ever fills.
    std::string adsConfig = testsupport::UnfilledAdsUrl();
};

class PlayWorld : public testsupport::FrameDriver<PlayWorld> {
public:
    explicit PlayWorld(const WorldOptions& o = {}) : store(o.storePath) {
        engine::PreferenceStore::SetCurrent(&store);
        if (o.level > 0) store.SetInt("curr_level", o.level);
        engine = std::make_unique<engine::Engine>(engine::EngineConfig{1.0 / 60.0, 4242});
        engine::DeviceOptions device;
        device.platform = o.platform;
        device.network = o.network;
        device.readEnvironment = false;
        EXPECT_EQ(engine::Device::Install(*engine, device), "");
        spindle::PagesSetup::debugConsole = o.debugConsole;
        spindle::AdsSetup::configUrl = o.adsConfig;
        engine->RegisterScene("Play", spindle::BuildPlayScene);
        engine->LoadSceneNow("Play");
        engine->Frame();
    }
    ~PlayWorld() {
        spindle::PagesSetup::debugConsole = false;
        spindle::AdsSetup::configUrl.clear();
        engine::PreferenceStore::SetCurrent(nullptr);
    }
    PlayWorld(const PlayWorld&) = delete;
    PlayWorld& operator=(const PlayWorld&) = delete;

    // The graceful end of a launch: quit notifications, then the store's flush.
    void Quit() {
        engine->NotifyAppEvent(engine::AppEvent::Quit);
        store.Save();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Frame() {
        engine->Frame();
        player.Step(*engine);
    }

    engine::SceneObject* Canvas() const { return pages()->sceneObject(); }
    engine::SceneObject* Find(const std::string& path) const { return Canvas()->Find(path); }
    bool Shown(const std::string& path) const {
        const engine::SceneObject* o = Find(path);
        return o && o->activeInHierarchy();
    }
    const std::string& TextOf(const std::string& path) const {
        return Find(path)->GetComponent<engine::Text>()->text;
    }

    spindle::MainPageManager* pages() const { return spindle::MainPageManager::Instance(); }
    spindle::MainMenuManager* menu() const { return spindle::MainMenuManager::Instance(); }
    spindle::GameUiManager* ui() const { return spindle::GameUiManager::Instance(); }
    spindle::GameOverPage* over() const { return pages()->gameOverPage.get(); }
    spindle::GameWinPage* win() const { return pages()->gameWinPage.get(); }
    spindle::GameManager* game() const { return spindle::GameManager::Instance(); }
    spindle::ManageStat* stat() const { return spindle::ManageStat::Instance(); }

    // Starts play from the menu's button and plays the round to its end: to the finish (the player
    // lets go above walls) or into a wall. False when the round did not end within the time.
    bool PlayTo(SmashPlayer::Mode mode, double limit = 90) {
        if (menu()->IsVisible() && !Click("PlayButton")) return false;
        Run(0.6);
        player.mode = mode;
        const bool ended =
            RunUntil([&] { return game()->finished() || game()->ballMoving->isDead(); }, limit);
        player.mode = SmashPlayer::Mode::Off;
        Frames(2);
        return ended;
    }

    engine::PreferenceStore store;
    std::unique_ptr<engine::Engine> engine;
    engine::LogCapture log;
    SmashPlayer player;
};

}  // namespace pagestest
