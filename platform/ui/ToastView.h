#pragma once
// Draws the device's toast over everything, as Android shows one: a rounded dark pill near the
// bottom of the screen with the text in light letters, fading in and out. The interface system
// draws it after every canvas (see UiSystem::SetToastSource).

#include <memory>
#include <string>

#include "platform/math/Rect.h"
#include "platform/render/Texture.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/TextLayout.h"

namespace engine {

class ToastView {
public:
    static constexpr int kFontSize = 40;
    static constexpr float kHeight = 112;   // canvas units
    static constexpr float kCentreY = 340;  // from the bottom of the canvas

    // Appends the pill and its text at `opacity` (0..1).
    void Draw(UiDrawList& out, const std::string& text, float opacity);
    // Where the pill of that text goes on the canvas (origin at the bottom left).
    Rect PillRect(const std::string& text);

private:
    const TextLayoutResult& Layout(const std::string& text);
    float TextWidth(const std::string& text);

    std::shared_ptr<Texture> pill_;
    std::shared_ptr<Font> font_;
    std::string laidOut_;
    TextLayoutResult layout_;
};

}  // namespace engine
