/*
 * Shows the page before filling its label, and hides it from the callback given to OK's press
 * bounce.
 */
#include "screens/MessagePage.h"

namespace spindle {

void MessagePage::MassageVisible(const std::string& msg) {
    WindShow(true);
    if (engine::Text* label = msgTxt.get()) label->text = msg;
}

void MessagePage::OkBtnClick(engine::SceneObject* btnObj) {
    PressBounce(btnObj, downScale, downSpeed, upSpeed, this, [this] { WindShow(false); });
}

}  // namespace spindle
