#include "screens/GamePopUpManage.h"

#include <imgui.h>

#include <utility>

namespace spindle {

void GamePopUpManage::PopUpVisible(std::string txt) {
    popUptxt = std::move(txt);
    isGivePopUp = true;
}

void GamePopUpManage::GamePopUp() {
    if (!isGivePopUp) return;
    // Slightly right of and below the centre: offsets of 130 and 65 for a 300 by 150 window, on the
    // screen the immediate-mode pass draws on.
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    const int x = static_cast<int>(screen.x) / 2 - 130;
    const int y = static_cast<int>(screen.y) / 2 - 65;
    ImGui::SetNextWindowPos(ImVec2(static_cast<float>(x), static_cast<float>(y)));
    ImGui::SetNextWindowSize(ImVec2(300, 150));
    ImGui::PushID(0);
    if (ImGui::Begin("##0", nullptr,
                     ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse)) {
        ImGui::TextWrapped("%s", popUptxt.c_str());
        if (ImGui::Button("OK")) isGivePopUp = false;
    }
    ImGui::End();
    ImGui::PopID();
}

}  // namespace spindle
