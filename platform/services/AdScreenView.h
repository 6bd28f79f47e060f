#pragma once
// What a player sees of the advert networks: the full-screen advert over everything (the network's
// name, the kind of advert, a made-up creative, the seconds left, the reward's state for rewarded
// kinds, and the close control "AdCloseButton"), and the banner strip at the foot of the screen.
// Both take presses, as a real advert does, so nothing under them is pressed by mistake, and the
// full-screen advert covers the play area (no finger that goes down under it drives the ball). It lives
// on its own canvas above the game's, on an object that survives scene loads, and follows the
// advert screen every frame; the services' system makes it when an advert first shows.

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace engine {

class AdScreen;

class AdScreenView : public ComponentT<AdScreenView> {
public:
    static constexpr int kSortingOrder = 1000;
    // Makes the view's object for `screen`, which must outlive it.
    static AdScreenView* Create(AdScreen& screen);

    void Update() override;

private:
    void Build();
    void ShowFullScreen();
    void ShowBanner();

    AdScreen* screen_ = nullptr;
    Ref<SceneObject> full_, banner_;
    Ref<Image> backdrop_, creative_, progress_, bannerStrip_;
    Ref<Text> network_, kind_, headline_, countdown_, reward_, bannerText_;
    uint64_t shownId_ = 0, bannerId_ = 0;
};

}  // namespace engine
