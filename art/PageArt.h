#pragma once
// The pages' pictures, painted in code: raised rounded buttons in a few tones, cards with a soft
// shadow, title ribbons, the level bar's pieces, the fire ring and its flame, the warning sign, and
// the white icons drawn on the buttons. Pictures are painted at half the canvas's resolution, which
// is the window's (540x960 for the 1080x1920 canvas), so they are crisp on screen and cheap to make.

#include <memory>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Sprite.h"

namespace spindle::pageart {

// A button's colours: the face's gradient from top to bottom and the darker lip under it.
struct Tone {
    engine::Color top, bottom, lip;
};
Tone Green();
Tone Orange();
Tone Blue();
Tone Purple();
Tone Pink();
Tone Coral();

// A raised rounded button of `size` canvas units (its lip takes the bottom tenth).
std::shared_ptr<engine::Sprite> Button(engine::Vector2 size, const Tone& tone);
// A raised round button `size` canvas units across.
std::shared_ptr<engine::Sprite> RoundButton(float size, const Tone& tone);
// A white rounded card with a soft shadow around it; the card itself fills the middle, inset by
// `shadow` units on each side.
std::shared_ptr<engine::Sprite> Card(engine::Vector2 size, float shadow);
// The part of Card(size, shadow) that is opaque throughout, as 0..1 of the picture, kept clear of
// its rounded corners and of the texels a scaled drawing blends in from its edge.
engine::Rect CardSolidPart(engine::Vector2 size, float shadow);
// A title ribbon: a rounded band with folded ends.
std::shared_ptr<engine::Sprite> Ribbon(engine::Vector2 size, const Tone& tone);
// A white disc (to be tinted), `size` units across, with a faint darker rim.
std::shared_ptr<engine::Sprite> Disc(float size);
// A white rounded bar (a track or a fill).
std::shared_ptr<engine::Sprite> Bar(engine::Vector2 size);
// A white ring `size` units across, `thickness` wide: the fire meter's ring.
std::shared_ptr<engine::Sprite> Ring(float size, float thickness);
// A flame in fire colours.
std::shared_ptr<engine::Sprite> Flame(float size);
// A yellow warning triangle with an exclamation mark.
std::shared_ptr<engine::Sprite> Warning(float size);
// A golden crown (the best score).
std::shared_ptr<engine::Sprite> Crown(float size);
// A burst of soft rays around a glow, white (to be tinted): the light behind a win's stars.
std::shared_ptr<engine::Sprite> Sunburst(float size);
// A white hand with its first finger down, as it presses a screen, outlined in the ink colour.
std::shared_ptr<engine::Sprite> Hand(float size);
// White toward the edges and clear in the middle (alpha only counts), `size` units: a tint or a
// darkening laid over the whole screen that leaves its centre, where the ball is, in view.
std::shared_ptr<engine::Sprite> Vignette(engine::Vector2 size);
// A star in gold, or in grey when not `lit`.
std::shared_ptr<engine::Sprite> RatingStar(float size, bool lit);

enum class Icon {
    Play,
    Gear,
    Bag,
    Share,
    Grid,
    Shield,
    Mail,
    Star,
    Vibrate,
    VibrateOff,
    Home,
    Restart,
    Next,
    Video,
    Camera,
    Close,
    Plus,
    Power,
};
// A white icon `size` units across.
std::shared_ptr<engine::Sprite> IconSprite(Icon icon, float size);

}  // namespace spindle::pageart
