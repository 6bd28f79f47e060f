#pragma once
// The ad front: the one object through which the game asks for adverts. It lives on an object that
// survives scene loads; the first one created is the instance and stays so. It also holds the four
// addresses the settings panel's links open, set with the scene.

#include <string>

#include "platform/core/Engine.h"

namespace spindle {

class MainAdManager : public engine::ComponentT<MainAdManager> {
public:
    static MainAdManager* Instance() { return _instance.get(); }

    std::string apiURL;  // address of the remote advert configuration

    std::string moreGameUrl;       // the more-games link
    std::string contactUsUrl;      // the contact link
    std::string rateUsUrl;         // the rate link; the package identifier is appended
    std::string privacyPolicyUrl;  // the privacy-policy link

    void OnCreate() override;

private:
    static inline engine::InstanceSlot<MainAdManager> _instance;
};

}  // namespace spindle
