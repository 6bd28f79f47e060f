/*
 * Keeps a material's shading, colours, queue and blend consistent. The shading picks the default
 * queue and blend, at construction and again in SetShading, while copying carries over whatever
 * values the source has now.
 */
#include "platform/render/Material.h"

namespace engine {

namespace {
int DefaultQueue(Shading s) {
    switch (s) {
        case Shading::BackgroundGradient:
            return Material::kQueueBackground;
        case Shading::Lit:
        case Shading::Unlit:
            return Material::kQueueGeometry;
        default:
            // 3000 is past the 2500 limit in isTransparent().
            return Material::kQueueTransparent;
    }
}
BlendMode DefaultBlend(Shading s) {
    switch (s) {
        case Shading::Lit:
        case Shading::Unlit:
        case Shading::BackgroundGradient:
            return BlendMode::Opaque;
        default:
            // Particles start as Alpha too; Additive has to be set with SetBlend.
            return BlendMode::Alpha;
    }
}
}  // namespace

Material::Material(Shading shading, std::string name)
    : Object(std::move(name)),
      shading_(shading),
      renderQueue_(DefaultQueue(shading)),
      blend_(DefaultBlend(shading)),
      origin_(instanceId()) {}

std::shared_ptr<Material> Material::Copy(const Material& original) {
    auto m = std::make_shared<Material>(original.shading_, original.name());
    m->CopyPropertiesFrom(original);
    // Replaces the copy's own id set by the constructor. If A has id 5, a copy of A and a copy of
    // that copy both report origin 5.
    m->origin_ = original.origin_;
    return m;
}

void Material::CopyPropertiesFrom(const Material& other) {
    // Fields are assigned directly, since SetShading would discard a custom queue or blend. The
    // texture is shared, not duplicated.
    shading_ = other.shading_;
    colors_ = other.colors_;
    mainTexture_ = other.mainTexture_;
    renderQueue_ = other.renderQueue_;
    blend_ = other.blend_;
    doubleSided = other.doubleSided;
}

// Set a custom queue or blend after this call, not before.
void Material::SetShading(Shading s) {
    shading_ = s;
    renderQueue_ = DefaultQueue(s);
    blend_ = DefaultBlend(s);
}

void Material::SetColor(const std::string& property, const Color& c) {
    for (auto& [name, value] : colors_)
        if (name == property) {
            value = c;
            return;
        }
    colors_.emplace_back(property, c);
}

Color Material::GetColor(const std::string& property) const {
    for (const auto& [name, value] : colors_)
        if (name == property) return value;
    return Color::white();
}

bool Material::HasColor(const std::string& property) const {
    for (const auto& [name, value] : colors_)
        if (name == property) return true;
    return false;
}

}  // namespace engine
