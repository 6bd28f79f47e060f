#pragma once
// How a surface is drawn: a shading kind, named colour properties ("_Color" is the main tint;
// the background gradient reads "_Color0" at the top and "_Color1" at the bottom), a main texture,
// a render queue (transparent from 2500 on, drawn after opaque ones, back to front) and a blend.
//
// Materials are shared by pointer. A renderer makes its own instance of a shared material the
// first time its writable material is asked for (see Renderer); an instance remembers the
// material it was first copied from (origin), and the renderer batches all materials that draw
// alike, so instances that differ only in "_Color" are still drawn in one instanced call.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/render/Texture.h"

namespace engine {

enum class Shading {
    Lit,                 // opaque, lit by the directional light, ambient and rim light
    Unlit,               // flat colour × texture
    Transparent,         // lit, alpha-blended, drawn after the opaque world back to front (decals)
    BackgroundGradient,  // a full-screen layer behind the world: "_Color0" top to "_Color1" bottom × texture
    Sprite,              // unlit, alpha-blended pictures
    Particle,            // unlit, alpha-blended or additive billboards
    Trail,               // unlit, alpha-blended ribbons with vertex colours
};

enum class BlendMode { Opaque, Alpha, Additive };

class Material : public Object {
public:
    static constexpr int kQueueBackground = 1000;
    static constexpr int kQueueGeometry = 2000;
    static constexpr int kQueueTransparent = 3000;

    explicit Material(Shading shading = Shading::Lit, std::string name = "Material");
    static std::shared_ptr<Material> Create(Shading shading = Shading::Lit, std::string name = "Material") {
        return std::make_shared<Material>(shading, std::move(name));
    }
    // A new material with the same properties and the same origin; the copy's name is the
    // original's (renderer instances add " (Instance)", as the engine shows them).
    static std::shared_ptr<Material> Copy(const Material& original);
    std::shared_ptr<Material> Copy() const { return Copy(*this); }
    // Copies every property of `other` into this material, keeping this one's identity and origin.
    void CopyPropertiesFrom(const Material& other);

    Shading shading() const { return shading_; }
    // Changing the shading also resets the queue and blend to that shading's defaults.
    void SetShading(Shading s);

    // The main colour, "_Color" (white until set).
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    void SetColor(const std::string& property, const Color& c);
    // White for a property that was never set (the shaders' default tint).
    Color GetColor(const std::string& property) const;
    bool HasColor(const std::string& property) const;
    const std::vector<std::pair<std::string, Color>>& colors() const { return colors_; }

    const std::shared_ptr<Texture>& mainTexture() const { return mainTexture_; }
    void SetMainTexture(std::shared_ptr<Texture> t) { mainTexture_ = std::move(t); }

    int renderQueue() const { return renderQueue_; }
    void SetRenderQueue(int q) { renderQueue_ = q; }
    bool isTransparent() const { return renderQueue_ >= 2500; }
    BlendMode blend() const { return blend_; }
    void SetBlend(BlendMode b) { blend_ = b; }
    // Both faces drawn (no back-face culling).
    bool doubleSided = false;

    // The identity of the material this one was first copied from (its own id when it is no copy).
    uint64_t origin() const { return origin_; }

private:
    Shading shading_;
    std::vector<std::pair<std::string, Color>> colors_;
    std::shared_ptr<Texture> mainTexture_;
    int renderQueue_;
    BlendMode blend_;
    uint64_t origin_;
};

}  // namespace engine
