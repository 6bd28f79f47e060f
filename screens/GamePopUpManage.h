#pragma once
// The developer scenes' pop-up: a small immediate-mode window with a text and an "OK" button, drawn
// by its owner's immediate-mode pass while it is open.

#include <string>

namespace spindle {

class GamePopUpManage {
public:
    // Opens the window with `txt` (replacing the text when it is already open).
    void PopUpVisible(std::string txt);
    // Draws the window while it is open; "OK" closes it from the next pass on. Call it from the
    // owner's immediate-mode pass.
    void GamePopUp();

    bool IsOpen() const { return isGivePopUp; }
    const std::string& Text() const { return popUptxt; }

private:
    bool isGivePopUp = false;
    std::string popUptxt;
};

}  // namespace spindle
