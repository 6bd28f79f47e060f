#pragma once
// The message page: one line of text and an "OK" button, opened by the page controller.

#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "screens/WindManage.h"

namespace spindle {

class MessagePage : public engine::ComponentT<MessagePage, WindManage> {
public:
    engine::Ref<engine::Text> msgTxt;
    float downScale = 0.93f;
    float downSpeed = 0.25f;
    float upSpeed = 0.25f;

    // Shows the page with `msg`; a second message while it is up replaces the text.
    void MassageVisible(const std::string& msg);
    void OkBtnClick(engine::SceneObject* btnObj);
};

}  // namespace spindle
