#pragma once
// The 32 object layers by name, and layer masks as bit sets (bit n = layer n). The names are the
// project's table: the built-in layers are registered from the start ("Default" = 0,
// "TransparentFX" = 1, "Ignore Raycast" = 2, "Water" = 4, "UI" = 5, and "KILLED" = 8, the layer of
// smashed debris that meets nothing); others can be named with SetLayerName.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    static constexpr int kLayerCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kKilled = 8;

    uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(uint32_t bits) : value(bits) {}
    constexpr operator uint32_t() const { return value; }

    constexpr bool Contains(int layer) const { return (value >> (layer & 31)) & 1u; }
    static constexpr LayerMask Of(int layer) { return LayerMask(1u << (layer & 31)); }

    // The layer of that name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    // The layer's name, or an empty text when it has none.
    static std::string LayerToName(int layer);
    // The mask of the named layers; names that no layer has add nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    // Names (or, with an empty name, unnames) a layer. Layers outside 0..31 are ignored.
    static void SetLayerName(int layer, std::string name);
};

}  // namespace engine
