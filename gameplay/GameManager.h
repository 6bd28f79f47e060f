#pragma once
// The round controller: prepares a round for the stored level (tower built, ball on top), keeps the
// round's count of smashed floors and its stars, and follows the ball with the camera rig. Every
// other gameplay class reaches it through Instance(), the most recently created one.
//
// The parts of the round that are built beside this class (ball motion and appearance, fire
// meter, pages and the in-game display, sound, haptics, adverts) join through the fields whose
// types are only declared here; see "The ball until its own components exist" in GameManager.cpp
// for the one place that stands in for them.

#include <optional>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"
#include "platform/ui/Text.h"

namespace spindle {

class BackgroundColorManager;
class BallManager;
class BallMovingManager;
class MainPageManager;
class RoadManager;
class ShootBallManager;

class GameManager : public engine::ComponentT<GameManager> {
public:
    static GameManager* Instance() { return _instance.get(); }

    engine::Ref<MainPageManager> uiPage;            // the page controller
    engine::Ref<engine::SceneObject> cameraFollow;  // the camera rig that follows the ball
    engine::Ref<engine::SceneObject> backPage;      // shown by the device back key
    engine::Ref<BallMovingManager> ballMoving;      // the ball's motion
    engine::Ref<BallManager> ballObj;               // the ball's appearance (taken from ballMoving's object)
    engine::Ref<RoadManager> roadBuilderObj;        // the tower builder
    engine::Ref<BackgroundColorManager> bgSprite;   // the background gradient
    int cntStar = 0;                                // stars collected in this round
    engine::Ref<engine::Text> starTxt;              // shows cntStar
    engine::Ref<engine::SceneObject> starParent;    // where collected stars fly to

    // Prepares a new round for the stored level: tower, palette, camera, ball on top.
    void Restart();
    // End the application (bound to controls in the scene).
    void Quit();
    void ExitButtonClick();

    // The ball's depth (world z) for rounds on the named figure template, or none to keep the
    // ball at its start.
    static std::optional<float> BallDepth(std::string_view templateName);

    // The round as tools and tests read it.
    int floors() const { return no; }
    int smashed() const { return noKill; }
    bool finished() const { return isFinish; }
    bool continued() const { return isContinue; }
    float smashPitch() const { return pitch; }

    void OnCreate() override { _instance.SetNewest(this); }
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    // The ball's root object (see GameManager.cpp).
    engine::SceneObject* BallObject() const;
    // The height the camera rig follows.
    float BallFollowY() const;

    engine::Ref<ShootBallManager> fireBall;  // the fire meter on this object
    int no = 0;                              // floors of the current tower
    int noKill = 0;                          // floors smashed in this round
    bool isContinue = false;                 // a continue has been used in this round
    float pitch = 1;                         // pitch of the smash sound
    engine::Vector3 posStart;                // the ball's start position
    bool isFinish = false;                   // the round has been completed
    engine::Ref<engine::SceneObject> ballRoot;

    static inline engine::InstanceSlot<GameManager> _instance;
};

}  // namespace spindle
