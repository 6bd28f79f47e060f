/*
 * Builds the opening screen from code: a camera, a canvas with backdrop, title, tagline and a row
 * of three dots, and last an object with the SceneLoadingManager. Nothing here waits or loads; the
 * function just leaves the objects in the scene, and the components on them do the rest.
 */
#include "scenes/LoadingScene.h"

#include "art/Art.h"
#include "art/ArtCache.h"
#include "art/LoadingDots.h"
#include "gameplay/SceneLoadingManager.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace spindle {

namespace {

using engine::Color;
using engine::SceneObject;

// Places text by its offset from the middle of the parent, centred in its box. The Text is
// returned so that the caller can add to it, as the title does with its shadow.
engine::Text* Label(SceneObject* parent, const char* name, const char* text, int size,
                    engine::FontStyle style, const Color& color, engine::Vector2 at, engine::Vector2 box) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->AddComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, box, at);
    auto* t = o->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->fontStyle = style;
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->color = color;
    return t;
}

}  // namespace

void BuildLoadingScene() {
    const Color top{1.0f, 0.84f, 0.9f, 1}, bottom{0.72f, 0.74f, 1.0f, 1};

    SceneObject* cam = SceneObject::Create("Main Camera");
    // The clear colour matches the gradient's lower end, so a gap below the backdrop would not
    // stand out.
    cam->AddComponent<engine::Camera>()->backgroundColor = bottom;

    SceneObject* canvas = SceneObject::Create("LoadingCanvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>();

    // Made before the labels and the dots, which have to show over it.
    SceneObject* backdrop = SceneObject::Create("Backdrop", canvas);
    backdrop->AddComponent<engine::RectTransform>()->Stretch();
    auto* gradient = backdrop->AddComponent<engine::Image>();
    gradient->sprite = artcache::Art("Gradient", art::VerticalGradient, top, bottom);
    gradient->raycastTarget = false;

    // The name, with a soft shadow under it.
    engine::Text* title = Label(canvas, "Title", "SPINDLE\nCRASH 3D", 150, engine::FontStyle::Bold,
                                Color::white(), {0, 220}, {1000, 460});
    title->shadowColor = Color(0.35f, 0.2f, 0.55f, 0.28f);
    title->shadowOffset = {8, -10};
    Label(canvas, "Tagline", "smash your way down", 50, engine::FontStyle::Normal,
          Color(0.33f, 0.25f, 0.5f, 0.85f), {0, -60}, {900, 80});

    SceneObject* indicator = SceneObject::Create("Indicator", canvas);
    indicator->AddComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {240, 60}, {0, -300});
    indicator->AddComponent<LoadingDots>();
    auto dot = artcache::Art("Dot", art::Dot, 64);
    for (int i = 0; i < 3; ++i) {
        SceneObject* d = SceneObject::Create("Dot" + std::to_string(i + 1), indicator);
        // The offsets are -80, 0 and 80; with dots 44 wide that leaves gaps of 36, and the whole
        // row of 204 fits the indicator's 240.
        d->AddComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {44, 44},
                                                        {static_cast<float>(i - 1) * 80.0f, 0});
        auto* image = d->AddComponent<engine::Image>();
        image->sprite = dot;
        image->color = {1, 1, 1, 0.9f};
        image->raycastTarget = false;
    }

    SceneObject::Create("SceneLoader")->AddComponent<SceneLoadingManager>();
}

}  // namespace spindle
