#pragma once
// The advertising part of "Play": the ad front with both network adapters on one object that
// survives scene loads, the receiver of the native ad-event bridge, and the banner backdrop at the
// foot of the page canvas. The front and the receiver are made once; later loads of the scene keep
// the first ones.

#include <string>

#include "platform/core/SceneObject.h"
#include "scenes/PlaySceneData.h"

namespace spindle {

struct AdsSetup {
    // --ads-config; empty: the bundled resources/ads_config.json, read as a file address.
    static inline std::string configUrl;
};

void BuildAds(engine::SceneObject* canvas, const PageLinksData& links);

}  // namespace spindle
