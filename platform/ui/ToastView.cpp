/*
 * Draws a toast as a tinted pill in three pieces with its text on top. Draw sizes the pill from
 * the text's measured width, then lays the text out inside it and appends the glyph quads. The
 * pill texture, the font and the last layout are kept between calls, so an unchanged text costs no
 * new layout while it fades.
 */
#include "platform/ui/ToastView.h"

#include <algorithm>

#include "platform/ui/Font.h"
#include "platform/ui/SpriteCanvas.h"

namespace engine {

namespace {

constexpr float kPadding = 56;    // text to the pill's round ends
constexpr float kMaxWidth = 960;  // longer texts wrap inside this
const Color kPill{0.19f, 0.19f, 0.2f, 0.94f};
const Color kText{0.98f, 0.98f, 0.98f, 1};

}  // namespace

float ToastView::TextWidth(const std::string& text) {
    if (!font_) font_ = Font::Default(FontStyle::Normal);
    // Without a usable font the width is a guess of 0.55 of the font size per byte: 10 bytes give
    // 220.
    if (!font_ || !font_->valid()) return static_cast<float>(text.size()) * kFontSize * 0.55f;
    float width = 0;
    for (int cp : DecodeUtf8(text)) width += font_->Advance(cp, static_cast<float>(kFontSize));
    return width;
}

Rect ToastView::PillRect(const std::string& text) {
    const float w = std::min(kMaxWidth, TextWidth(text) + 2 * kPadding);
    return {(UiDrawList::kCanvasWidth - w) / 2, kCentreY - kHeight / 2, w, kHeight};
}

const TextLayoutResult& ToastView::Layout(const std::string& text) {
    // The text alone can serve as the key, because the box is derived from it and the settings are
    // constant.
    if (text == laidOut_ && font_) return layout_;
    laidOut_ = text;
    if (!font_) font_ = Font::Default(FontStyle::Normal);
    const Rect r = PillRect(text);
    // The box is 8 units wider than the space between the paddings, which gives the wrap some
    // slack over the measured width. Draw starts it 4 units further left to keep the text centred.
    TextSettings settings{kFontSize, TextAnchor::MiddleCenter, 1, true};
    layout_ = font_ && font_->valid()
                  ? LayoutText(text, settings, {r.width - 2 * kPadding + 8, r.height}, *font_)
                  : TextLayoutResult{};
    return layout_;
}

void ToastView::Draw(UiDrawList& out, const std::string& text, float opacity) {
    if (opacity <= 0 || text.empty()) return;
    if (!pill_) {
        // A white pill, tinted when drawn: its round ends at the texture's two halves, its middle
        // stretched between them.
        SpriteCanvas c(128, 64, "ToastPill");
        // Clear white rather than clear black, so that filtering at the rim does not mix a dark
        // colour in.
        c.Clear(Color(1, 1, 1, 0));
        c.RoundedRect({1, 1, 126, 62}, 31, Color::white());
        pill_ = c.texture();
    }
    const Rect r = PillRect(text);
    const float end = r.height / 2;
    Color pill = kPill;
    pill.a *= opacity;
    // Each end takes a quarter of the texture, 32 by 64 pixels, and draws it 56 by 112, so the
    // curve keeps its proportions.
    out.AddRect({r.x, r.y, end, r.height}, {0, 0, 0.25f, 1}, pill, pill_);
    out.AddRect({r.x + end, r.y, r.width - 2 * end, r.height}, {0.25f, 0, 0.5f, 1}, pill, pill_);
    out.AddRect({r.xMax() - end, r.y, end, r.height}, {0.75f, 0, 0.25f, 1}, pill, pill_);

    const TextLayoutResult& layout = Layout(text);
    if (layout.glyphs.empty() || !font_) return;
    const auto& atlas = font_->Atlas(kFontSize).texture();
    // Glyph positions are in atlas pixels, so they are divided by the size the atlas has now,
    // after layout may have added glyphs.
    const float tw = static_cast<float>(atlas->width()), th = static_cast<float>(atlas->height());
    Color ink = kText;
    ink.a *= opacity;
    const float x0 = r.x + kPadding - 4, y0 = r.y;
    for (const PlacedGlyph& g : layout.glyphs)
        out.AddRect({x0 + g.quad.x, y0 + g.quad.y, g.quad.width, g.quad.height},
                    {g.glyph.x / tw, g.glyph.y / th, g.glyph.width / tw, g.glyph.height / th}, ink, atlas);
}

}  // namespace engine
