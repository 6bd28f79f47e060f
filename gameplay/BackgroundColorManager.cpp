/*
 * Blends the backdrop material's two gradient colours over game time. ColorChange sets the target
 * pair and a countdown, and Update mixes from firstColor and secondColor towards that pair until
 * the countdown runs out. A time of 0 skips the blend and applies the pair at once. Without a
 * material the colours and countdown still advance, but nothing is drawn.
 */
#include "gameplay/BackgroundColorManager.h"

#include <charconv>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/math/Mathf.h"
#include "platform/render/SpriteRenderer.h"

namespace spindle {

void BackgroundColorManager::OnCreate() {
    _instance.SetNewest(this);
    // Interface images draw with no material of their own here: only a sprite renderer backdrop
    // carries the gradient.
    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) colorMaterial = sprite->material();
    // Must follow the material lookup, since SetColor drops colours while there is no material.
    // Time 0 also makes this pair the start of the next blend.
    ColorChange(engine::Color::red(), engine::Color::black(), 0);
}

void BackgroundColorManager::SetColor(const engine::Color& col1, const engine::Color& col2) {
    if (!colorMaterial) return;
    colorMaterial->SetColor("_Color0", col1);
    colorMaterial->SetColor("_Color1", col2);
}

void BackgroundColorManager::ColorChange(const engine::Color& col1, const engine::Color& col2, float time) {
    newColorFir = col1;
    newColorSec = col2;
    if (time == 0) {
        firstColor = newColorFir;
        secondColor = newColorSec;
        changeTime = 0;
        SetColor(firstColor, secondColor);
        return;
    }
    // firstColor and secondColor stay as they are here; they take the target values when Update
    // finishes the blend.
    changeTime = timeSize = time;
}

void BackgroundColorManager::Update() {
    if (changeTime <= 0) return;
    // p is the share of time left and e the share done: with timeSize 2 and changeTime 0.5, p is
    // 0.25 and e is 0.75.
    float p = timeSize == 0 ? 0.0f : engine::Mathf::Clamp01(changeTime / timeSize);
    float e = 1 - p;
    SetColor(firstColor + (newColorFir - firstColor) * e, secondColor + (newColorSec - secondColor) * e);
    // Subtracted after drawing, so the first frame of a blend shows the starting colours with e at
    // 0.
    changeTime -= engine::Time::deltaTime();
    if (changeTime <= 0) {
        firstColor = newColorFir;
        secondColor = newColorSec;
        // The blend ends on its colours, not a frame short of them.
        SetColor(firstColor, secondColor);
    }
}

void BackgroundColorManager::ColRandom() {
    // The draw is kept: it is part of the game's random sequence.
    engine::Random::Range(0, 999);
    ColorChange(engine::Color::red(), engine::Color::black(), 2);
}

engine::Color BackgroundColorManager::Col1Get(int) const {
    return engine::Color::red();
}
engine::Color BackgroundColorManager::Col2Get(int) const {
    return engine::Color::black();
}

// Reads hex digit pairs as red, green, blue and optional alpha: "#FF8000" gives 1, 128/255, 0 and
// alpha 1.
engine::Color BackgroundColorManager::ColorTo(std::string_view text) {
    std::string col(text);
    // Each search starts again from the beginning, so a mark formed by a removal goes too: "00xx"
    // becomes "0x", then empty.
    for (std::string_view mark : {std::string_view("0x"), std::string_view("#")})
        for (size_t at; (at = col.find(mark)) != std::string::npos;) col.erase(at, mark.size());
    auto pair = [&](size_t at, unsigned missing) {
        // A pair running past the end takes its fallback, so "FF80" has blue 0.
        if (at + 2 > col.size()) return missing;
        unsigned v = 0;
        auto [end, ec] = std::from_chars(col.data() + at, col.data() + at + 2, v, 16);
        // Both characters must be hex digits; "1G" stops after one and counts as 0, not 1.
        return ec == std::errc() && end == col.data() + at + 2 ? v : 0u;
    };
    // Alpha is read only when exactly eight characters remain; any other length is opaque.
    unsigned a = col.size() == 8 ? pair(6, 255) : 255;
    return {pair(0, 0) / 255.0f, pair(2, 0) / 255.0f, pair(4, 0) / 255.0f, a / 255.0f};
}

}  // namespace spindle
