#pragma once
// The rating panel on the level-complete page, shown on every fifth completion until the player has
// gone to the store from it: three of its stars filled, a rate button to the store page, and a
// no-thanks button that appears after 3 s.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Sprite.h"

namespace spindle {

class RatePageManager : public engine::ComponentT<RatePageManager> {
public:
    std::vector<engine::Ref<engine::SceneObject>> rateStarObj;  // the star images, left to right
    std::shared_ptr<engine::Sprite> fillStar, blankStar;
    engine::Ref<engine::SceneObject> noThanksBtn;
    float downScale = 0.93f;
    float downSpeed = 0.25f;
    float upSpeed = 0.25f;

    // Star `no` and those left of it filled, the rest blank. Only the look changes.
    void StarButtonClick(int no);
    // Opens the store page, which also marks the rating as done ("RateFinal").
    void RateusButtonClick(engine::SceneObject* btnObj);
    // Stores "RateFinal" (unsaved) and returns the store's page of this app.
    static std::string GetMyURL();
    void NOThanksButtonClick();

    // Stars filled, left to right (for the state dump).
    int FilledStars() const;

    void OnEnable() override;

private:
    engine::Coroutine NoThanksLater();
};

}  // namespace spindle
