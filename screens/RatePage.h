#pragma once
// The rating page: a second prompt, shown at most once and only from a remotely set level on (or
// when forced), whose confirm button opens the store for a five-star choice.

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "screens/WindManage.h"

namespace spindle {

class RatePage : public engine::ComponentT<RatePage, WindManage> {
public:
    engine::Ref<engine::SceneObject> rateStar;  // its children are the star images
    engine::Ref<engine::SceneObject> coreObj;
    engine::Ref<engine::Button> rateBtn;  // interactable once a star is chosen
    float downScale = 0.93f;
    float downSpeed = 0.25f;
    float upSpeed = 0.25f;

    // Never once shown; forced, or at the level the remote setting "inapp_rate_level_android" names.
    bool CanVisible(bool force) const;
    // A star pressed: `num` stars chosen.
    void RateBtnClick(int num, engine::SceneObject* btnObj);
    // Closes the page; five stars go on to the store page.
    void RateUsBtnClick();
    void CloseBtnClick(engine::SceneObject* btnObj);
    void RatePageClose();

    int Stars() const { return star; }

    void onShowWnd() override;

private:
    void StarAvailable(int num);
    int star = 0;
};

}  // namespace spindle
