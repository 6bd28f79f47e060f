/*
 * Checks when renderers share a material and when they copy it, what a material keeps through
 * copying and destruction, and how textures put off, drop and repeat their painting. The material
 * cases use a fixture holding an engine, a cube mesh and two lit materials, from which MakePart
 * builds renderers that start out pointing at those same two materials. Sharing is judged by
 * comparing pointers, so the order of reads matters: a writable request changes what later shared
 * reads return. The texture cases run without an engine, and two of them count calls of a paint
 * function to tell when pixels are really made.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

using namespace engine;

namespace {

// The engine is declared first, so it is built before the mesh and materials and outlives them.
// Each test gets a fresh fixture, so an instance made in one test can't show up in another.
class RenderMaterialTest : public ::testing::Test {
protected:
    // A renderer with two slots, as a tower part has.
    MeshRenderer* MakePart() {
        SceneObject* o = SceneObject::Create("part");
        o->AddComponent<MeshFilter>(mesh);
        auto* r = o->AddComponent<MeshRenderer>();
        // Both parts made in one test receive the same pointers, so they share materials until one
        // asks for a writable one. Slot 0 holds top and slot 1 side; the calls below without an
        // index work on slot 0.
        r->SetSharedMaterials({top, side});
        return r;
    }
    Engine engine;
    std::shared_ptr<Mesh> mesh = Primitives::Cube();
    std::shared_ptr<Material> top = Material::Create(Shading::Lit, "Top");
    std::shared_ptr<Material> side = Material::Create(Shading::Lit, "Side");
};

TEST_F(RenderMaterialTest, ReadingSharedNeverCopiesAndTheFirstWritableRequestCopiesOnce) {
    MeshRenderer* r = MakePart();
    // These reads have to come before material(), which puts an instance into the slot and would
    // make the comparisons with top fail.
    EXPECT_EQ(r->sharedMaterial(), top);
    EXPECT_EQ(r->sharedMaterials(), (std::vector<std::shared_ptr<Material>>{top, side}));
    EXPECT_FALSE(r->hasInstance(0));

    auto inst = r->material();
    ASSERT_TRUE(inst);
    EXPECT_NE(inst, top);
    EXPECT_EQ(inst->name(), "Top (Instance)");
    EXPECT_EQ(r->material(), inst) << "a second request returns the same instance";
    EXPECT_EQ(r->sharedMaterial(), inst) << "the instance now fills the slot";
    EXPECT_EQ(inst->origin(), top->origin());

    inst->SetColor({1, 0, 0, 1});
    EXPECT_EQ(top->color(), Color::white()) << "writing the instance leaves the shared material alone";

    // materials(): the first slot keeps its instance, the second gets one.
    auto all = r->materials();
    // Stops the test on a wrong size, since the next checks index both elements.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], inst);
    EXPECT_NE(all[1], side);
    EXPECT_EQ(r->materials(), all);
}

TEST_F(RenderMaterialTest, CopiesShareTheOriginalsInstanceUntilTheyWriteTheirOwn) {
    MeshRenderer* first = MakePart();
    // Gives both slots of the first renderer their instances before it is copied, so the copy
    // starts from instances and not from top and side.
    for (auto& m : first->materials()) m->SetColor({0.2f, 0.4f, 0.9f, 1});
    SceneObject* copyObj = Instantiate(first->sceneObject());
    auto* copy = copyObj->GetComponent<MeshRenderer>();
    EXPECT_EQ(copy->sharedMaterial(), first->sharedMaterial())
        << "the copy carries the colour it was copied with";
    // The slot holds the other renderer's instance, but the copy doesn't count it as its own. That
    // is why its first write below makes a new material instead of recolouring the original.
    EXPECT_FALSE(copy->hasInstance(0));

    copy->material()->SetColor({0, 0, 0, 1});
    EXPECT_NE(copy->sharedMaterial(), first->sharedMaterial());
    EXPECT_EQ(first->sharedMaterial()->color(), (Color{0.2f, 0.4f, 0.9f, 1}));
    EXPECT_EQ(copy->sharedMaterial()->origin(), top->origin())
        << "an instance of an instance keeps the first origin";
}

TEST_F(RenderMaterialTest, AnAssignedMaterialIsSharedAndCopiedOnTheNextWrite) {
    MeshRenderer* a = MakePart();
    MeshRenderer* b = MakePart();
    // The argument is a shared read, so a's slot still holds top here and wall is a separate
    // material that no renderer made.
    auto wall = Material::Copy(*a->sharedMaterial());
    wall->SetColor({0, 0, 0, 1});
    a->SetMaterial(wall);
    b->SetMaterial(wall);
    EXPECT_EQ(a->sharedMaterial(), wall);
    EXPECT_EQ(b->sharedMaterial(), wall);
    EXPECT_EQ(a->sharedMaterialAt(1), side) << "assigning the material replaces the first slot only";

    // Assigning wall must leave slot 0 without an instance of its own. If the slot still counted
    // as instanced, this write would turn wall white and b with it.
    a->material()->SetColor({1, 1, 1, 1});
    EXPECT_EQ(wall->color(), (Color{0, 0, 0, 1})) << "a write after assignment goes to a fresh instance";
    EXPECT_EQ(b->sharedMaterial(), wall);
}

TEST_F(RenderMaterialTest, NamedColoursAndCopies) {
    auto bg = Material::Create(Shading::BackgroundGradient, "Gradient");
    EXPECT_FALSE(bg->HasColor("_Color0"));
    // A name that was never set reads as white, so only HasColor can tell an unset colour from one
    // set to white.
    EXPECT_EQ(bg->GetColor("_Color0"), Color::white());
    bg->SetColor("_Color0", {1, 0, 0, 1});
    bg->SetColor("_Color1", {0, 0, 0, 1});
    bg->SetColor("_Color0", {0, 1, 0, 1});
    EXPECT_TRUE(bg->HasColor("_Color0"));
    EXPECT_EQ(bg->GetColor("_Color0"), (Color{0, 1, 0, 1}));
    // Three writes but two names: the second write to _Color0 replaced the first.
    EXPECT_EQ(bg->colors().size(), 2u);
    EXPECT_EQ(bg->renderQueue(), Material::kQueueBackground);

    // The copy gets its own id and its own named colours but keeps the origin, so the write to
    // _Color1 below doesn't reach bg.
    auto c = bg->Copy();
    EXPECT_NE(c->instanceId(), bg->instanceId());
    EXPECT_EQ(c->origin(), bg->origin());
    EXPECT_EQ(c->GetColor("_Color1"), (Color{0, 0, 0, 1}));
    c->SetColor("_Color1", {1, 1, 1, 1});
    EXPECT_EQ(bg->GetColor("_Color1"), (Color{0, 0, 0, 1}));

    auto decal = Material::Create(Shading::Transparent);
    EXPECT_TRUE(decal->isTransparent());
    EXPECT_EQ(decal->blend(), BlendMode::Alpha);
    EXPECT_FALSE(Material::Create(Shading::Lit)->isTransparent());
}

TEST_F(RenderMaterialTest, ADestroyedSharedMaterialReadsAsNoneAfterItsDelay) {
    MeshRenderer* r = MakePart();
    auto inst = r->material();
    // The test still holds inst, so the material's memory outlives the destruction. The slot reads
    // null because the material was destroyed, not because its last owner let go.
    engine.Destroy(r->sharedMaterial().get(), 2.0);
    engine.RunFor(1.0);
    EXPECT_EQ(r->sharedMaterial(), inst);
    // 1.0 + 1.1 = 2.1 s, just past the delay of 2 s.
    engine.RunFor(1.1);
    EXPECT_EQ(r->sharedMaterial(), nullptr);
    EXPECT_EQ(r->material(), nullptr) << "no instance is made of a destroyed material";
    EXPECT_EQ(r->sharedMaterialAt(1), side);
}

}  // namespace

// A deferred picture of a known size lays out meshes (a sprite's texture rectangle) without being
// painted; the first read of its pixels paints it, once.
TEST(RenderTexture, ADeferredPictureOfKnownSizeAnswersItsSizeWithoutPainting) {
    int painted = 0;
    auto t = Texture::Deferred("Blob", 64, 32, [&] {
        ++painted;
        auto made = Texture::Create(64, 32, "Blob");
        made->Fill(Color::red());
        return made;
    });
    auto sprite = Sprite::Create(t, Rect(16, 0, 32, 32), {0.5f, 0.5f});
    EXPECT_EQ(t->width(), 64);
    EXPECT_EQ(t->height(), 32);
    // The rectangle starts at pixel 16 of 64 and is 32 wide: 16 / 64 = 0.25 and 32 / 64 = 0.5.
    // Only the size is needed, so nothing is painted yet.
    const Rect uv = sprite->textureRect01();
    EXPECT_FLOAT_EQ(uv.x, 0.25f);
    EXPECT_FLOAT_EQ(uv.width, 0.5f);
    EXPECT_FALSE(t->made());
    EXPECT_EQ(painted, 0);
    EXPECT_EQ(t->GetPixel(3, 3), Color::red());
    t->pixels();
    EXPECT_EQ(painted, 1);
}

// A texture that can be painted again lets its pixels go and keeps its size; the next read paints
// the same picture. One without a way to paint it again keeps them, and a picture that cannot be
// painted again reads blank, of its size, not short.
TEST(RenderTexture, PixelsLetGoArePaintedAgainOnTheNextRead) {
    auto paint = [] {
        auto t = Texture::Create(8, 4, "Stripe");
        for (int x = 0; x < 8; ++x) t->SetPixel(x, 1, Color::red());
        return t;
    };
    int painted = 0;
    bool keep = true;
    auto t = paint();
    // Taken by value, so that it survives DropPixels and can be compared with the repainted
    // pixels.
    const std::vector<uint8_t> picture = t->pixels();
    // Set after the first painting, so the counter covers repaints only.
    t->SetRemaker([&]() -> std::shared_ptr<Texture> {
        ++painted;
        return keep ? paint() : nullptr;
    });
    t->DropPixels();
    EXPECT_FALSE(t->made());
    EXPECT_EQ(t->width(), 8);
    EXPECT_EQ(t->height(), 4);
    EXPECT_EQ(painted, 0);
    EXPECT_EQ(t->pixels(), picture);
    EXPECT_EQ(painted, 1);

    // From here the remaker returns null, and the read falls back to 8 * 4 * 4 = 128 zero bytes.
    keep = false;
    t->DropPixels();
    EXPECT_EQ(t->pixels(), std::vector<uint8_t>(8 * 4 * 4, 0));
    EXPECT_EQ(t->width(), 8);

    auto plain = paint();
    plain->DropPixels();
    EXPECT_TRUE(plain->made());
    EXPECT_EQ(plain->pixels(), picture);
}

// A mask keeps one byte a pixel, its alpha, and reads as white of that alpha.
TEST(RenderTexture, AMaskHoldsOneBytePerPixelAndReadsWhiteWithItsAlpha) {
    auto mask = Texture::CreateMask(3, 2, "Mask");
    EXPECT_EQ(mask->bytesPerPixel(), 1);
    EXPECT_TRUE(mask->alphaOnly);
    ASSERT_EQ(mask->pixels().size(), 6u);
    mask->Fill({0.2f, 0.4f, 0.6f, 0.5f});
    mask->SetPixel(2, 1, {0, 0, 0, 1});
    // An alpha of 0.5 is 127.5 of 255 and is stored as 128. Pixel (2, 1) sits at 2 + 1 * 3 = 5,
    // the last of the six bytes.
    EXPECT_EQ(mask->pixels()[0], 128);
    EXPECT_EQ(mask->pixels()[5], 255);
    EXPECT_EQ(mask->GetPixel(2, 1), Color(1, 1, 1, 1));
    EXPECT_NEAR(mask->GetPixel(0, 0).a, 0.5f, 1.0f / 255);
    EXPECT_EQ(mask->GetPixel(0, 0).r, 1.0f);
}
