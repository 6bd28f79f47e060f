// A scene with one canvas for the input commands' tests: buttons that log their clicks (one
// covered by a plain image, one not interactable, one in an inactive page, two sharing the name
// "CloseButton"), a list of four rows scrolling in a window one row high, a play-area probe that
// logs presses with the game time, and a logger of the back key.

#include <cstdio>

#include "platform/app/App.h"
#include "platform/app/InputCommands.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/ui/Input.h"
#include "platform/ui/PlayArea.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "tests/platform/ui/UiTestScene.h"

namespace {

using namespace engine;

std::string Stamp() {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", Time::timeAsDouble());
    return buf;
}

class BackKeyLogger : public ComponentT<BackKeyLogger> {
public:
    void Update() override {
        if (Input::GetKeyDown(KeyCode::Escape)) Log::Info("back at " + Stamp());
    }
};

Button* LoggedButton(SceneObject* parent, const std::string& name, Rect r) {
    Button* b = uitest::MakeButton(parent, name, r, nullptr);
    b->onClick.Add([](SceneObject* o) {
        Log::Info("clicked " + (o->parent() ? o->parent()->name() + "/" : std::string()) + o->name());
    });
    return b;
}

void BuildScene() {
    SceneObject* canvas = uitest::MakeCanvas();
    LoggedButton(canvas, "PlayButton", {100, 100, 300, 150});
    LoggedButton(canvas, "Hidden", {600, 100, 300, 150});
    uitest::MakeImage(canvas, "Cover", {550, 50, 400, 250});
    LoggedButton(canvas, "Locked", {100, 400, 300, 150})->interactable = false;
    SceneObject* page = uitest::MakeRect(canvas, "Gone", {0, 600, 1080, 200});
    LoggedButton(page, "GoneButton", {0, 0, 200, 200});
    page->SetActive(false);
    SceneObject* settings = uitest::MakeRect(canvas, "Settings", {0, 1000, 1080, 300});
    LoggedButton(settings, "CloseButton", {0, 0, 200, 200});
    SceneObject* shop = uitest::MakeRect(canvas, "Shop", {0, 1400, 1080, 300});
    LoggedButton(shop, "CloseButton", {0, 0, 200, 200});

    // A list of four rows in a window one row high, showing its first row.
    Image* window = uitest::MakeImage(canvas, "List", {600, 400, 300, 150});
    window->color = Color::clear();
    window->sceneObject()->AddComponent<RectMask>();
    auto* view = window->sceneObject()->AddComponent<ScrollRect>();
    view->horizontal = false;
    view->vertical = true;
    SceneObject* rows = uitest::MakeRect(window->sceneObject(), "Rows", {0, -450, 300, 600});
    view->content = rows->GetComponent<RectTransform>();
    for (int i = 0; i < 4; ++i)
        LoggedButton(rows, "Row" + std::to_string(i), {0, 450.0f - 150.0f * static_cast<float>(i), 300, 150});
    view->SetNormalizedPosition({0, 1});

    SceneObject* game = SceneObject::Create("Game");
    game->AddComponent<PlayArea>()->onPress.Add(
        [](bool down) { Log::Info(std::string("play ") + (down ? "down" : "up") + " at " + Stamp()); });
    game->AddComponent<BackKeyLogger>();
}

}  // namespace

int main(int argc, char** argv) {
    return engine::RunApp(argc, argv, [](engine::AppContext& ctx) {
        engine::RegisterInputCommands(ctx.commands);
        ctx.engine.RegisterScene("UiProbe", BuildScene);
    });
}
