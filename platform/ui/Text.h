#pragma once
// A text label: a string of one or more lines in DejaVu Sans, regular or bold, at a font size in
// canvas units, aligned in one of nine positions and wrapped to its rectangle's width, optionally
// with an outline round its letters and a drop shadow under them, all drawn as one batch of quads
// (shadows, then outlines, then faces) from the size's glyph atlas. Labels do not take presses
// unless asked (raycastTarget), so a score over the play area does not block it.

#include <memory>
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace engine {

class Text final : public ComponentT<Text, Graphic> {
public:
    Text() { raycastTarget = false; }

    std::string text;
    int fontSize = 40;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    // Breaks lines that are wider than the rectangle (at spaces where it can).
    bool wrap = true;
    // A ring of this colour `outlineWidth` canvas units wide round every letter (none at 0; at
    // most a quarter of the font size).
    Color outlineColor = Color::black();
    float outlineWidth = 0;
    // The letters' shape in this colour, moved by `shadowOffset` canvas units, under the outline
    // (none while the colour is clear).
    Color shadowColor = Color::clear();
    Vector2 shadowOffset{0, 0};

    // The glyphs as they are laid out in a rectangle of this size (cached while nothing changes).
    const TextLayoutResult& Layout(Vector2 size);

    void Populate(UiDrawList& out, const UiFrame& frame, const Color& tint) override;

private:
    struct Cache {
        std::string text;
        TextSettings settings;
        FontStyle style = FontStyle::Normal;
        Vector2 size{-1, -1};
        std::shared_ptr<Font> font;
        TextLayoutResult result;
        // The outline's shape of each of result's glyphs, at `outlineWidth`.
        float outlineWidth = 0;
        std::vector<AtlasGlyph> outlines;
    };
    const std::vector<AtlasGlyph>& Outlines();
    Cache cache_;
};

}  // namespace engine
