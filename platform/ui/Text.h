#pragma once
// A text label: a string of one or more lines in DejaVu Sans, regular or bold, at a font size in
// canvas units, aligned in one of nine positions and wrapped to its rectangle's width. Labels do
// not take presses unless asked (raycastTarget), so a score over the play area does not block it.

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
    };
    Cache cache_;
};

}  // namespace engine
