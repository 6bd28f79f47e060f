#pragma once
// The round controller: prepares a round for the stored level (tower built, ball on top, main menu
// showing), keeps the round's count of smashed floors, scores each smashed floor, follows the ball
// with the camera rig, and ends the round in a win (GameComplete, from the finish ring) or in a
// crash (the crash sequence, started by the ball's motion when the ball dies). After a crash one
// continue per round puts the ball back on the highest floor still standing (Resume). Every other
// gameplay class reaches it through Instance(), the most recently created one.

#include <optional>
#include <string_view>

#include "platform/core/Coroutine.h"
#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"
#include "platform/ui/Text.h"

namespace spindle {

class BackgroundColorManager;
class BallManager;
class BallMovingManager;
class GameUiManager;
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
    // The player's touch: true hides the main menu and drives the ball down, false releases it.
    void OnPress(bool isClick);
    // One floor has been smashed: sound, haptic, points (2 in fire mode), display, the next
    // hidden floor, the fire meter and the ball's fire look.
    void BrickDie();
    // The ball reached the finish; only the first call of a round counts.
    void GameComplete();
    // Starts the crash sequence.
    void BallCresh();
    // The crash sequence: loading overlay for 1.5 s of game time, then the fail sound and haptic
    // and the game-over page (a continue offered once per round after more than 10 floors); the
    // best score is stored before the running score is cleared.
    engine::Coroutine AdVisibleForCresh();
    // Continue after a crash: the ball back on the highest floor still standing.
    void Resume();
    // An advert was shown or hidden: a console line, then the stored mute settings again.
    void AdVisible(bool isReward);
    void AdUnVisible(bool isReward);
    // End the application (bound to controls in the scene).
    void Quit();
    void ExitButtonClick();

    // The ball's depth (world z) for rounds on the named figure template, or none to keep the
    // ball at its start.
    static std::optional<float> BallDepth(std::string_view templateName);

    // The level of the round on screen: the one its tower was built for, which stays the level of a
    // won round until Next builds the next (the win stores the next level at once).
    int level() const { return roundLevel; }
    // The round controller's level(), or the stored level while there is none.
    static int LevelInPlay();

    // The round as tools and tests read it.
    int floors() const { return no; }
    int smashed() const { return noKill; }
    bool finished() const { return isFinish; }
    bool continued() const { return isContinue; }
    float smashPitch() const { return pitch; }
    ShootBallManager* fireMeter() const;

    void OnCreate() override { _instance.SetNewest(this); }
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    engine::SceneObject* BallObject() const;
    // The in-game display, when the page controller has one.
    GameUiManager* Display() const;
    bool WinTime() const;

    engine::Ref<ShootBallManager> fireBall;  // the fire meter on this object
    int no = 0;                              // floors of the current tower
    int noKill = 0;                          // floors smashed in this round
    bool isContinue = false;                 // a continue has been used in this round
    float pitch = 1;                         // pitch of the smash sound
    engine::Vector3 posStart;                // the ball's start position
    bool isFinish = false;                   // the round has been completed
    int roundLevel = 1;                      // the level the tower was built for

    static inline engine::InstanceSlot<GameManager> _instance;
};

}  // namespace spindle
