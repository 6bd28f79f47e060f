#pragma once
// The building blocks every page of the "Play" scene is laid out with: nodes placed on the 1080x1920
// canvas, pictures and labels, white captions with a shadow, full-screen pages with their veil,
// raised wide and round buttons with icons, the close button, cards with a ribbon title and the coin
// pill. Pictures painted while BuildPages runs are shared between the pages that use them.

#include <memory>
#include <string>

#include "art/PageArt.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace spindle::pagekit {

using engine::Color;
using engine::FontStyle;
using engine::Image;
using engine::SceneObject;
using engine::Text;
using engine::TextAnchor;
using engine::Vector2;
using pageart::Icon;
using pageart::Tone;

extern const Color kInk;      // dark text on light ground
extern const Color kMuted;    // captions on cards
extern const Color kShadow;   // under white captions over the game
extern const Color kOutline;  // around white captions over the game
extern const Vector2 kCentre;
// The display face of titles, buttons and figures (Debian's fonts-comfortaa).
constexpr const char* kDisplayFace = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
constexpr float kCloseSize = 112;  // the round close button
constexpr int kSmallCaption = 28;  // the captions under the round buttons

std::shared_ptr<engine::Sprite> ButtonFace(Vector2 size, const Tone& tone);
std::shared_ptr<engine::Sprite> RoundFace(float size, const Tone& tone);
std::shared_ptr<engine::Sprite> IconPicture(Icon icon, float size);
std::shared_ptr<engine::Sprite> StarPicture(float size, bool lit);
// The width of a caption in a face, as it will be laid out.
float CaptionWidth(const std::string& text, int size, FontStyle style = FontStyle::Bold);

SceneObject* Node(const std::string& name, SceneObject* parent, Vector2 anchor, Vector2 size, Vector2 at);
SceneObject* FullNode(const std::string& name, SceneObject* parent);
Image* AddImage(SceneObject* o, std::shared_ptr<engine::Sprite> sprite, const Color& color = Color::white(),
                bool takesPresses = false);
Image* Picture(const std::string& name, SceneObject* parent, std::shared_ptr<engine::Sprite> sprite,
               Vector2 anchor, Vector2 size, Vector2 at, const Color& color = Color::white());
Text* Label(const std::string& name, SceneObject* parent, const std::string& text, int size, FontStyle style,
            const Color& color, Vector2 anchor, Vector2 box, Vector2 at);
// A white caption over the game: a dark outline all round it and a soft shadow under it, so it
// reads over any palette's backdrop and over the tower's bright floors and dark walls alike.
Text* Caption(const std::string& name, SceneObject* parent, const std::string& text, int size, Vector2 anchor,
              Vector2 box, Vector2 at);
// A full-screen page, hidden unless `visible`, listed with the canvas's page controller; an
// `animated` one grows in as it opens and fades out as it closes (a picture only: it switches on
// and off at once).
SceneObject* Page(const std::string& name, SceneObject* canvas, bool visible, bool animated = true);
// A full-screen veil that takes every press that lands on the page.
Image* Dim(SceneObject* page, float alpha);

struct Buttons {
    engine::Button* button;
    SceneObject* object;
};
Buttons MakeButton(const std::string& name, SceneObject* parent, Vector2 anchor, Vector2 size, Vector2 at,
                   std::shared_ptr<engine::Sprite> face);
// A wide raised button with an icon at its left (or right) and a caption beside it.
Buttons WideButton(const std::string& name, SceneObject* parent, Vector2 at, Vector2 size, const Tone& tone,
                   Icon icon, const std::string& caption, bool iconAfter = false,
                   Vector2 anchor = {0.5f, 0.5f});
// A round raised button with an icon, and its caption under it.
Buttons RoundButton(const std::string& name, SceneObject* parent, Vector2 anchor, Vector2 at, float size,
                    const Tone& tone, Icon icon, const std::string& caption);
// The round close button.
Buttons CloseButton(SceneObject* parent, Vector2 at);
// A card with its ribbon title. A card that closes (`close` given) gets its close button inside its
// top-right corner, and a ribbon narrow enough to leave the button room.
SceneObject* Card(SceneObject* page, Vector2 at, Vector2 size, const std::string& title, const Tone& ribbon,
                  Buttons* close = nullptr);
// The coin balance in a pill at the top left.
Text* CoinPill(SceneObject* page);
void Hide(SceneObject* o);

}  // namespace spindle::pagekit
