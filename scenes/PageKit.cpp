/*
 * Turns short calls into placed scene objects, in layers: Node and FullNode make the rectangle,
 * AddImage and Label put a picture or text on it, and buttons, cards and pages are composed from
 * those. Painted pictures go through the art cache under a key made of kind, size and tone, so
 * equal requests share one sprite. The functions keep no state between calls. The one outside link
 * is Page, which lists each page with the canvas's MainPageManager, so that component has to be on
 * the canvas before the first page is built.
 */
#include "scenes/PageKit.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "art/Art.h"
#include "art/ArtCache.h"
#include "platform/ui/Font.h"
#include "platform/ui/PageTransition.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLayout.h"
#include "screens/MainPageManager.h"

namespace spindle {

namespace pagekit {

// The extern declarations in the header give these constants external linkage; without them a
// const at namespace scope would be private to this source file.
const Color kInk{0.18f, 0.15f, 0.26f, 1};        // dark text on light ground
const Color kMuted{0.52f, 0.47f, 0.63f, 1};      // captions on cards
const Color kShadow{0.16f, 0.08f, 0.3f, 0.45f};  // under white captions over the game
const Color kOutline{0.2f, 0.1f, 0.36f, 1};      // around white captions over the game
const Vector2 kCentre{0.5f, 0.5f};

// ---- building blocks

// Pictures are painted when a page first shows them, once per key (pages share many of them), and
// kept in the build cache between runs.
using artcache::Art;

// Hands the painter to the cache without calling it here. As painting may come later than this
// call, the painters below capture their arguments by value.
template <class Paint>
std::shared_ptr<engine::Sprite> Painted(const std::string& key, Paint paint) {
    return artcache::Sprite(key, paint);
}

namespace {

// Whatever changes the look of a picture has to be in its key, or two different pictures would
// share one entry. Kinds without a tone use the default one.
std::string Key(const char* what, Vector2 size, const Tone& tone = {}) {
    return artcache::Key(what, size, tone);
}

}  // namespace

std::shared_ptr<engine::Sprite> ButtonFace(Vector2 size, const Tone& tone) {
    return Painted(Key("button", size, tone), [=] { return pageart::Button(size, tone); });
}
std::shared_ptr<engine::Sprite> RoundFace(float size, const Tone& tone) {
    return Painted(Key("round", {size, size}, tone), [=] { return pageart::RoundButton(size, tone); });
}
// An icon is square, so the second number of the size is free to carry the icon's enum value; this
// keeps two icons of equal size apart. Renumbering Icon therefore changes the keys.
std::shared_ptr<engine::Sprite> IconPicture(Icon icon, float size) {
    return Painted(Key("icon", {size, static_cast<float>(icon)}),
                   [=] { return pageart::IconSprite(icon, size); });
}
// The key has no field for a flag, so the lit and unlit stars differ by the name they are stored
// under.
std::shared_ptr<engine::Sprite> StarPicture(float size, bool lit) {
    return Painted(Key(lit ? "lit" : "dim", {size, size}), [=] { return pageart::RatingStar(size, lit); });
}

// The width of a caption in the bold face, as it will be laid out.
float CaptionWidth(const std::string& text, int size, FontStyle style) {
    std::shared_ptr<engine::Font> font = engine::Font::Default(style);
    // Without a usable font the width is estimated at 0.72 of the font size per byte: "PLAY" at 80
    // gives 4 * 80 * 0.72 = 230.4. Characters outside ASCII take several bytes in UTF-8 and so
    // count more than once.
    if (!font || !font->valid()) return static_cast<float>(text.size()) * static_cast<float>(size) * 0.72f;
    float width = 0;
    for (int cp : engine::DecodeUtf8(text)) width += font->Advance(cp, static_cast<float>(size));
    return width;
}

// The offset runs from the anchor point of the parent, with y pointing up: anchor {0, 1} is the
// top left corner, so an offset of {180, -110} goes right and down from it.
SceneObject* Node(const std::string& name, SceneObject* parent, Vector2 anchor, Vector2 size, Vector2 at) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->AddComponent<engine::RectTransform>()->Place(anchor, size, at);
    return o;
}

// Stretches over its parent instead of having a size, so children anchored to its centre or
// corners are placed as if on the parent itself.
SceneObject* FullNode(const std::string& name, SceneObject* parent) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->AddComponent<engine::RectTransform>()->Stretch();
    return o;
}

Image* AddImage(SceneObject* o, std::shared_ptr<engine::Sprite> sprite, const Color& color,
                bool takesPresses) {
    auto* image = o->AddComponent<Image>();
    image->sprite = std::move(sprite);
    image->color = color;
    // Off by default, so that icons and plates lying over a button do not catch the press meant
    // for it.
    image->raycastTarget = takesPresses;
    return image;
}

Image* Picture(const std::string& name, SceneObject* parent, std::shared_ptr<engine::Sprite> sprite,
               Vector2 anchor, Vector2 size, Vector2 at, const Color& color) {
    return AddImage(Node(name, parent, anchor, size, at), std::move(sprite), color);
}

// Centred, on unwrapped lines; callers that need otherwise change the returned text, as the
// settings rows and the message page do.
Text* Label(const std::string& name, SceneObject* parent, const std::string& text, int size, FontStyle style,
            const Color& color, Vector2 anchor, Vector2 box, Vector2 at) {
    auto* t = Node(name, parent, anchor, box, at)->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->fontStyle = style;
    t->color = color;
    t->alignment = TextAnchor::MiddleCenter;
    t->wrap = false;
    return t;
}

Text* Caption(const std::string& name, SceneObject* parent, const std::string& text, int size, Vector2 anchor,
              Vector2 box, Vector2 at) {
    // Small captions keep a minimum shadow: size 28 would give 1.96 and gets 3, while size 74
    // gives 5.18.
    const float drop = std::max(3.0f, static_cast<float>(size) * 0.07f);
    Text* caption = Label(name, parent, text, size, FontStyle::Display, Color::white(), anchor, box, at);
    caption->outlineColor = kOutline;
    // The same kind of floor for the outline: size 28 gives 2.1 and is raised to 2.5, size 74
    // gives 5.55.
    caption->outlineWidth = std::max(2.5f, static_cast<float>(size) * 0.075f);
    caption->shadowColor = kShadow;
    caption->shadowOffset = {drop * 0.6f, -drop * 1.3f};
    return caption;
}

// The page may be inactive already when it is returned, and callers go on adding their manager and
// contents to it. On a canvas without a MainPageManager the page is still made, but is listed
// nowhere.
SceneObject* Page(const std::string& name, SceneObject* canvas, bool visible, bool animated) {
    SceneObject* page = FullNode(name, canvas);
    if (animated) page->AddComponent<engine::PageTransition>();
    // The page controller knows every page: it says which of them cover the play area.
    if (auto* controller = canvas->GetComponent<MainPageManager>()) controller->pages.emplace_back(page);
    page->SetActive(visible);
    return page;
}

// Call it before adding the card and buttons: they then lie above the veil, which would otherwise
// cover them. It has no sprite, only a colour.
Image* Dim(SceneObject* page, float alpha) {
    return AddImage(FullNode("Dim", page), nullptr, Color(0.06f, 0.03f, 0.12f, alpha), true);
}

Buttons MakeButton(const std::string& name, SceneObject* parent, Vector2 anchor, Vector2 size, Vector2 at,
                   std::shared_ptr<engine::Sprite> face) {
    SceneObject* o = Node(name, parent, anchor, size, at);
    // The face is on the button's own object and must take presses for the button to get any. A
    // null face is allowed, for a caller that sets the sprite afterwards.
    AddImage(o, std::move(face), Color::white(), true);
    return {o->AddComponent<engine::Button>(), o};
}

// Centres icon and caption as one group on the face. Nothing shrinks a caption that is too long,
// so the caller has to pick a width that holds it.
Buttons WideButton(const std::string& name, SceneObject* parent, Vector2 at, Vector2 size, const Tone& tone,
                   Icon icon, const std::string& caption, bool iconAfter, Vector2 anchor) {
    Buttons b = MakeButton(name, parent, anchor, size, at, ButtonFace(size, tone));
    const float lift = size.y * 0.05f, iconSize = size.y * 0.52f;
    const int font = static_cast<int>(size.y * 0.44f);
    // Measured in the same face and size as the label below; if the two differ, the group is no
    // longer centred.
    const float textWidth = CaptionWidth(caption, font, FontStyle::Display);
    const float gap = size.y * 0.16f, total = iconSize + gap + textWidth;
    // With a height of 100 and a text width of 200, the icon is 52, the gap 16 and the total 268.
    // Icon first: it sits at -108 and ends at -82, and the text is centred on 34, starting at -66,
    // 16 further on. With iconAfter the two positions swap sign.
    const float iconX = iconAfter ? total / 2 - iconSize / 2 : -total / 2 + iconSize / 2;
    const float textX = iconAfter ? -total / 2 + textWidth / 2 : total / 2 - textWidth / 2;
    Picture("Icon", b.object, IconPicture(icon, iconSize), kCentre, {iconSize, iconSize}, {iconX, lift});
    // The box is 40 wider than the measured text as slack; since the text is centred in it, that
    // does not move the caption.
    Label("Label", b.object, caption, font, FontStyle::Display, Color::white(), kCentre,
          {textWidth + 40, size.y * 0.7f}, {textX, lift});
    return b;
}

Buttons RoundButton(const std::string& name, SceneObject* parent, Vector2 anchor, Vector2 at, float size,
                    const Tone& tone, Icon icon, const std::string& caption) {
    Buttons b = MakeButton(name, parent, anchor, {size, size}, at, RoundFace(size, tone));
    const float iconSize = size * 0.56f;
    // BuildMenu depends on this line: it finds the child by the name "Icon" and places the muted
    // vibration icon with the same factors, 0.56 and 0.035. Change them together, or the two faces
    // will not line up.
    Picture("Icon", b.object, IconPicture(icon, iconSize), kCentre, {iconSize, iconSize}, {0, size * 0.035f});
    // The caption under the face belongs to the button, so that it goes when the button is hidden
    // (the shop's button while its page is being opened) instead of standing there alone.
    if (!caption.empty())
        Caption(name + "Caption", b.object, caption, kSmallCaption, kCentre, {200, 44}, {0, -size / 2 - 26});
    return b;
}

Buttons CloseButton(SceneObject* parent, Vector2 at) {
    Buttons b = MakeButton("CloseButton", parent, kCentre, {kCloseSize, kCloseSize}, at,
                           RoundFace(kCloseSize, pageart::Coral()));
    Picture("Icon", b.object, IconPicture(Icon::Close, 60), kCentre, {60, 60}, {0, 4});
    return b;
}

// Ribbon, title and close button are children of the page, not of the card, and are placed from
// the card's position. Moving the returned card later leaves them behind.
SceneObject* Card(SceneObject* page, Vector2 at, Vector2 size, const std::string& title, const Tone& ribbon,
                  Buttons* close) {
    // Room for the shadow on every side, added to the size asked for: a card of 820 by 860 becomes
    // a picture of 900 by 940 with the same centre.
    const float shadow = 40;
    SceneObject* card = Node("Card", page, kCentre, {size.x + 2 * shadow, size.y + 2 * shadow}, at);
    const Vector2 picture{size.x + 2 * shadow, size.y + 2 * shadow};
    // The solid part is worked out from the same picture size and shadow as the painting, so both
    // calls need the same values.
    AddImage(card, Art("Card", pageart::Card, picture, shadow))->solidPart =
        pageart::CardSolidPart(picture, shadow);
    // On a card 820 wide the narrow ribbon is 574 and reaches 287 from the middle, while the close
    // button, centred at 348 with a radius of 56, starts at 292. Both sit near the top edge, so a
    // wider ribbon would run under the button.
    const float ribbonWidth = size.x * (close ? 0.7f : 0.86f);
    if (!title.empty()) {
        const Vector2 ribbonAt{at.x, at.y + size.y / 2 + 10};
        Picture("Ribbon", page, Art("Ribbon", pageart::Ribbon, Vector2{ribbonWidth, 170}, ribbon), kCentre,
                {ribbonWidth, 170}, ribbonAt);
        Caption("Title", page, title, close ? 64 : 74, kCentre, {ribbonWidth * 0.8f, 110},
                {ribbonAt.x, ribbonAt.y + 20});
    }
    // The centre is 62 in from both edges, which leaves 6 between the button's rim and the card's
    // corner sides.
    if (close) *close = CloseButton(page, {at.x + size.x / 2 - 62, at.y + size.y / 2 - 62});
    return card;
}

// Mirrors the star counter at the top right.
Text* CoinPill(SceneObject* page) {
    // BuildCoinFlight lays its own pill over this one with the same numbers; a change of place or
    // size here has to be made there too, or the two will not coincide.
    SceneObject* pill = Node("CoinPill", page, {0, 1}, {280, 104}, {180, -110});
    AddImage(pill, Art("Pill", art::Pill, 280, 104), Color(1, 1, 1, 0.72f));
    Picture("CoinIcon", pill, Art("Coin", art::Coin, 96), {0, 0.5f}, {84, 84}, {58, 0});
    // Anchored to the pill's right edge, while the coin is anchored to the left. The text is
    // returned so that the caller can keep the balance up to date.
    Text* balance =
        Label("CoinText", pill, "0", 60, FontStyle::Display, kInk, {1, 0.5f}, {170, 90}, {-96, 0});
    return balance;
}

void Hide(SceneObject* o) {
    o->SetActive(false);
}

}  // namespace pagekit

}  // namespace spindle
