/*
 * Keeps one table of layer names for the whole program and translates between names, layer numbers
 * and bit masks. An empty string in a slot marks that layer as unnamed.
 */
#include "platform/physics/LayerMask.h"

#include <array>

namespace engine {

namespace {
std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        n[LayerMask::kKilled] = "KILLED";
        return n;
    }();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this test an empty name would match layer 3 in
    // the initial table.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[layer];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t bits = 0;
    // With the built-in names, "Default" and "Water" set bits 0 and 4, giving 17; the -1 of an
    // unknown name must never reach the shift.
    for (std::string_view n : names)
        if (int l = NameToLayer(n); l >= 0) bits |= 1u << l;
    return LayerMask(bits);
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) return;
    Names()[layer] = std::move(name);
}

}  // namespace engine
