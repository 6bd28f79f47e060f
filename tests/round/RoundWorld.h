#pragma once
// The real "Play" scene in a test's own engine, with a record of what starts in each frame: the
// sounds under the sound holder (registered sources and their copies, with their pitches), the light
// and heavy haptic passes, and the ball's death.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "feedback/VibrationManager.h"
#include "gameplay/BallManager.h"
#include "gameplay/BallMovingManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/RoadManager.h"
#include "gameplay/ShootBallManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiSystem.h"
#include "scenes/AdsScene.h"
#include "scenes/PlayScene.h"
#include "tests/support/AdsConfig.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/PinnedLayouts.h"

namespace roundtest {

using namespace engine;
using namespace spindle;

// A sound as it started: its name, its pitch and when.
struct Start {
    std::string name;
    float pitch;
    double time;
};

struct Round : testsupport::FrameDriver<Round> {
    PreferenceStore store{""};
    std::unique_ptr<Engine> engine;
    LogCapture log;
    std::vector<Start> starts;
    std::vector<double> lightPasses, heavyPasses;
    double deathTime = -1;
    RenderSystem* renderer = nullptr;

    // With `gl`, the engine draws in a real window (for pictures); without `grouped`, the physics
    // world keeps every collider an object of its own (see PhysicsWorld::SetGroupByParent).
    explicit Round(bool gl = false, bool grouped = true) {
        PreferenceStore::SetCurrent(&store);
        engine = std::make_unique<Engine>(EngineConfig{1.0 / 60.0, 4242});
        if (!grouped) engine->System<PhysicsWorld>().SetGroupByParent(false);
        if (gl) renderer = RenderSystem::Install(*engine, RenderSystem::Backend::Gl);
        // The round's own tests: no advert ever fills, so none covers the play.
        AdsSetup::configUrl = testsupport::UnfilledAdsUrl();
        engine->RegisterScene("Play", BuildPlayScene);
        engine->LoadSceneNow("Play");
        // Level 1 on the layouts these tests are written against: five empty floors over walls.
        testsupport::PinLayouts(*GameManager::Instance()->roadBuilderObj);
        Frame();
    }
    ~Round() {
        AdsSetup::configUrl.clear();
        PreferenceStore::SetCurrent(nullptr);
    }

    GameManager* game() const { return GameManager::Instance(); }
    BallMovingManager* motion() const { return game()->ballMoving.get(); }
    BallManager* look() const { return game()->ballObj.get(); }
    ShootBallManager* meter() const { return game()->fireMeter(); }
    SceneObject* sounds() const { return engine->FindObject("Sounds"); }
    AudioSource* Registered(const std::string& name) const {
        SceneObject* o = sounds()->Find(name);
        return o ? o->GetComponent<AudioSource>() : nullptr;
    }

    // One frame, then what started in it: every sound source under the holder that plays now and
    // did not in the last frame (the registered ones and their copies), and the haptic passes.
    void Frame() {
        engine->Frame();
        std::map<const SceneObject*, bool> now;
        if (SceneObject* holder = sounds())
            for (const auto& child : holder->children()) {
                const auto* source = child->GetComponent<AudioSource>();
                if (!source) continue;
                const bool playing = source->isPlaying();
                auto was = playing_.find(child);
                if (playing && (was == playing_.end() || !was->second))
                    starts.push_back({child->name(), source->pitch(), engine->clock().time});
                now[child] = playing;
            }
        playing_ = std::move(now);
        for (auto [slot, list] : {std::pair{0, &lightPasses}, std::pair{2, &heavyPasses}})
            if (VibrationManager::cntTime[slot] != kept_[slot]) {
                kept_[slot] = VibrationManager::cntTime[slot];
                list->push_back(kept_[slot]);
            }
        if (deathTime < 0 && motion() && motion()->isDead()) deathTime = engine->clock().time;
    }
    // The menu's Play button, pressed as a finger does; then a moment for the menu to go.
    void Play() {
        ASSERT_TRUE(Click("PlayButton"));
        Run(0.6);
        ASSERT_TRUE(look()->isValue);
    }
    void Finger(bool down) {
        engine->System<UiSystem>().Queue(InputEvent::Finger(down));
        Frame();
    }
    // Log lines that read exactly `text`.
    size_t Lines(const std::string& text) const {
        size_t n = 0;
        for (const auto& rec : log.records()) n += rec.text == text ? 1 : 0;
        return n;
    }
    std::vector<Start> StartsOf(const std::string& name, double from = 0) const {
        std::vector<Start> out;
        for (const Start& s : starts)
            if (s.name == name && s.time >= from) out.push_back(s);
        return out;
    }

private:
    std::map<const SceneObject*, bool> playing_;
    double kept_[3] = {VibrationManager::cntTime[0], 0, VibrationManager::cntTime[2]};
};

// The fire meter made quick for the test (the floor that starts a streak fills it): fire from the
// first floor on, so the walls below the empty top meet a ball in fire mode.
inline void QuickFire(Round& r, float drainPerSecond) {
    r.meter()->start = 0;
    r.meter()->fillAvailable = 0.5f;
    r.meter()->shootSpeed = drainPerSecond;
}

// Play started, the meter made quick and the finger held until eight floors are smashed in fire
// mode, then a tenth of a second more, the ball burning down through the walls. False when fire
// mode did not come in time.
inline bool BurnDown(Round& r) {
    r.Play();
    QuickFire(r, 0.05f);
    r.Finger(true);
    if (!r.RunUntil([&] { return r.game()->smashed() >= 8; }, 2) || !r.look()->IsFireMode()) return false;
    r.Run(0.1);
    return true;
}

}  // namespace roundtest
