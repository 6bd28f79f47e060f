// The developer scenes' pop-up in an immediate-mode context of its own (no window, no renderer):
// where it sits, the text it shows, and its "OK" closing it from the next pass on.

#include "screens/GamePopUpManage.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

namespace {

struct GamePopUp : ::testing::Test {
    void SetUp() override {
        context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(541, 961);
        io.DeltaTime = 1.0f / 60;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    void TearDown() override { ImGui::DestroyContext(context); }

    // One pass with the mouse at `at`, its button down or not.
    void Pass(ImVec2 at = {-1, -1}, bool down = false) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at;
        io.MouseDown[0] = down;
        ImGui::NewFrame();
        popUp.GamePopUp();
        ImGui::EndFrame();
    }
    ImGuiWindow* Window() const { return ImGui::FindWindowByName("##0"); }
    // Inside the "OK" button, the item under the one line of text: where the window's content starts,
    // a line and the gap between items down, then into the button's frame.
    ImVec2 OkButton() const {
        const ImGuiStyle& style = ImGui::GetStyle();
        const float line = ImGui::GetFontSize();
        const ImVec2 start = Window()->DC.CursorStartPos;
        return {start.x + style.FramePadding.x + 2,
                start.y + line + style.ItemSpacing.y + style.FramePadding.y + line / 2};
    }

    ImGuiContext* context = nullptr;
    spindle::GamePopUpManage popUp;
};

TEST_F(GamePopUp, ItSitsRightOfAndBelowTheCentreShowsTheLatestTextAndOkClosesIt) {
    Pass();
    EXPECT_EQ(Window(), nullptr) << "closed: nothing drawn";

    popUp.PopUpVisible("first");
    popUp.PopUpVisible("Level 3: 52 floors");
    Pass();
    ImGuiWindow* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Active);
    // Half the screen, in whole units, less 130 and 65: (270 - 130, 480 - 65); 300 by 150.
    EXPECT_FLOAT_EQ(window->Pos.x, 140);
    EXPECT_FLOAT_EQ(window->Pos.y, 415);
    EXPECT_FLOAT_EQ(window->Size.x, 300);
    EXPECT_FLOAT_EQ(window->Size.y, 150);
    EXPECT_TRUE(popUp.IsOpen());
    EXPECT_EQ(popUp.Text(), "Level 3: 52 floors");

    // A press and release on "OK": closed, and not drawn from the next pass on.
    Pass(OkButton(), false);  // hovering first, as a finger arrives
    Pass(OkButton(), true);
    EXPECT_TRUE(popUp.IsOpen()) << "a button acts on release";
    Pass(OkButton(), false);
    EXPECT_FALSE(popUp.IsOpen());
    Pass();
    EXPECT_FALSE(Window()->Active);
}

}  // namespace
