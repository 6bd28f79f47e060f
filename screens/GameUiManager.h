#pragma once
// The in-game display: level numbers, level progress, score, the fire-meter ring and its warning.
//
// Its widgets are still to come: until they land, these setters keep the values they are given,
// so the round can already drive the display as it will drive the real one.

#include "platform/core/Engine.h"
#include "platform/math/Color.h"

namespace spindle {

class GameUiManager : public engine::ComponentT<GameUiManager> {
public:
    // The first display created claims the instance.
    static GameUiManager* Instance() { return _instance.get(); }

    float targetAmount = 0;  // the fill the fire ring moves toward (the round writes it each frame)
    bool isWinTime = false;  // the round is in its closing stretch

    void UiUpdate(float pro, int cnt);
    void FireProgressVisible(bool isVisible, const engine::Color& col);
    void FireWarningVisible(bool isVisible);
    void SetImageColorSet(const engine::Color& col);

    void OnCreate() override { _instance.ClaimIfEmpty(this); }

    // What the display was last told, for tools and tests until its widgets exist.
    float progress = 0;
    int score = 0;
    bool fireRingVisible = false;
    bool fireWarningVisible = false;

private:
    static inline engine::InstanceSlot<GameUiManager> _instance;
};

}  // namespace spindle
