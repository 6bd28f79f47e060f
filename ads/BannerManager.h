#pragma once
// The banner backdrop: an image at the foot of the interface canvas that sits behind the banner
// advert. It listens to the native bridge's banner-loaded event and, when a banner arrives, shows
// itself at a height fitted to the banner (taller on the notched phone screens).

#include <string>

#include "ads/SdkEvent.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace spindle {

class BannerManager : public engine::ComponentT<BannerManager> {
public:
    engine::Ref<engine::Canvas> mainCanvas;  // whose reference resolution scales the height
    engine::Ref<engine::Image> img;          // the backdrop: this object's own image

    void BannerLoaded(const std::string& id);
    // Shows the backdrop for a banner `hei` density-independent pixels high.
    void BannerAdLoaded(const std::string& id, float hei);
    void BannerUnavilable();
    // The banner's height in screen pixels for `hei` density-independent pixels.
    float BannerHaightCal(float hei) const;

    void Start() override;
    void OnDestroy() override;

private:
    // The bridge's events live for the whole process: a backdrop that goes takes its subscription
    // with it.
    SdkEvent<const std::string&>::Subscriber subscription;
};

}  // namespace spindle
