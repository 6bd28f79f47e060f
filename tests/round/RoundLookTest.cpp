// The round's look in a real window (under xvfb-run; skipped when it is not installed): the test
// runs this binary again under xvfb-run, where the worker below plays the real "Play" scene and
// draws each moment twice in the same frame: once as it is, once with one piece of the look taken
// away (the contact shadow, a smash's burst, the fire, a smashed part fading out of the ball's way,
// the crash's flash and darkening). The two pictures differ by that piece alone, wherever the
// camera, the shake and the particles stand, and the piece is checked where the camera puts the
// ball; the crash's hold is checked as the world's picture standing still while the game runs on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gameplay/CameraShakeManager.h"
#include "gameplay/FigureManager.h"
#include "gameplay/SkinMananger.h"
#include "gameplay/SmashEffectManager.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/PageTransition.h"
#include "platform/ui/RectTransform.h"
#include "progress/ManageStat.h"
#include "tests/round/RoundWorld.h"
#include "tests/support/Picture.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tests/support/Xvfb.h"

namespace {

using engine::Color;
using engine::Vector3;
using testsupport::HueGap;
using testsupport::Picture;
using testsupport::ToHsv;

const char* kDirVariable = "SC_ROUND_LOOK";

// A box of the picture, in fractions from the top left.
struct Box {
    float x0, y0, x1, y1;
};

// Where the camera puts a world point, in fractions of the picture from the top left.
engine::Vector2 OnPicture(const Vector3& world) {
    const Vector3 v = engine::Camera::main()->WorldToViewportPoint(world);
    return {v.x, 1 - v.y};
}

float Luma(const Color& c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// The mean of f over the box.
template <class F>
float Mean(const Picture& p, const Box& b, F f) {
    double sum = 0;
    int n = 0;
    for (int y = static_cast<int>(b.y0 * p.h); y < static_cast<int>(b.y1 * p.h); ++y)
        for (int x = static_cast<int>(b.x0 * p.w); x < static_cast<int>(b.x1 * p.w); ++x, ++n)
            sum += f(p.px[static_cast<size_t>(y) * static_cast<size_t>(p.w) + static_cast<size_t>(x)]);
    return n ? static_cast<float>(sum / n) : 0;
}

// Among the pixels of the box that differ clearly between a and b, the share for which `test`
// holds of a's pixel; and how many there are, as a share of the box.
template <class F>
std::pair<float, float> Difference(const Picture& a, const Picture& b, const Box& box, F test) {
    int changed = 0, hit = 0, all = 0;
    for (int y = static_cast<int>(box.y0 * a.h); y < static_cast<int>(box.y1 * a.h); ++y)
        for (int x = static_cast<int>(box.x0 * a.w); x < static_cast<int>(box.x1 * a.w); ++x, ++all) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(a.w) + static_cast<size_t>(x);
            const Color p = a.px[i], q = b.px[i];
            if (std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b) <= 0.3f) continue;
            ++changed;
            hit += test(p) ? 1 : 0;
        }
    return {changed ? static_cast<float>(hit) / static_cast<float>(changed) : 0,
            all ? static_cast<float>(changed) / static_cast<float>(all) : 0};
}

// A colour of the same hue as `want`, saturated and bright.
auto HueOf(const Color& want, float tolerance = 14) {
    const float hue = ToHsv(want).hue;
    return [hue, tolerance](const Color& c) {
        const auto s = ToHsv(c);
        return s.sat > 0.35f && s.val > 0.35f && HueGap(s.hue, hue) < tolerance;
    };
}

// Flame colours: saturated yellow to deep orange.
bool Fiery(const Color& c) {
    const auto s = ToHsv(c);
    return s.sat > 0.5f && s.val > 0.7f && s.hue >= 8 && s.hue <= 52;
}

// The palette of the level the round plays.
spindle::ColorSkinManger Palette() {
    return spindle::SkinMananger::Instance()->GiveScreen(spindle::ManageStat::Instance()->LevelPlayPref());
}

struct Look {
    roundtest::Round& r;
    std::string dir;

    // The moment drawn as it is, then with `takeAway` applied (and undone after).
    std::pair<Picture, Picture> Twice(const std::string& name, const std::function<void(bool)>& takeAway) {
        const std::string with = dir + "/" + name + ".png", without = dir + "/" + name + "-without.png";
        EXPECT_TRUE(r.renderer->Screenshot(with));
        takeAway(true);
        r.renderer->Render();
        EXPECT_TRUE(r.renderer->Screenshot(without));
        takeAway(false);
        return {Picture(with), Picture(without)};
    }
    // The ball's sphere on the picture: its centre and its radius, in fractions of the width.
    std::pair<engine::Vector2, float> Ball() const {
        const Vector3 centre = r.motion()->transform().position() + Vector3(0, 0.15f, 0);
        const engine::Vector2 c = OnPicture(centre);
        const Vector3 side = engine::Camera::main()->transform().TransformDirection(Vector3::right());
        const engine::Vector2 e = OnPicture(centre + side * 0.15f);
        return {c, std::fabs(e.x - c.x)};
    }
    Box Around(engine::Vector2 c, float halfWidth, float halfHeight) const {
        return {c.x - halfWidth, c.y - halfHeight, c.x + halfWidth, c.y + halfHeight};
    }
};

TEST(RoundLookWorker, DrawsEachPieceOfTheLookWhereTheBallIs) {
    const char* dir = std::getenv(kDirVariable);
    if (!dir) GTEST_SKIP() << "runs under RoundLook only";
    {
        roundtest::Round r(true);
        ASSERT_TRUE(r.renderer);
        Look look{r, dir};
        const spindle::ColorSkinManger palette = Palette();
        r.Play();

        // The ball in the level's colour, and halfway up its hop its soft shadow on the floor.
        ASSERT_TRUE(r.RunUntil([&] { return r.motion()->transform().position().y > 0.45f; }, 3));
        engine::SceneObject* shadow = r.engine->FindObject("BallShadow");
        ASSERT_TRUE(shadow);
        auto [lit, unlit] = look.Twice("shadow", [&](bool away) { shadow->SetActive(!away); });
        ASSERT_GT(lit.w, 0);
        auto [ball, radius] = look.Ball();
        const Box sphere = look.Around(ball, radius * 0.5f, radius * 0.5f * lit.w / lit.h);
        EXPECT_GT(lit.Share(sphere.x0, sphere.y0, sphere.x1, sphere.y1, HueOf(palette.col4)), 0.6f)
            << "the ball is not in the level's colour " << palette.col4.ToString();
        const engine::Vector2 under = OnPicture(shadow->transform().position());
        const Box patch = look.Around(under, radius * 0.8f, radius * 0.25f);
        const float darker = Mean(unlit, patch, Luma) - Mean(lit, patch, Luma);
        EXPECT_GT(darker, 0.06f) << "no shadow under the ball";
        // Soft: darkest in the middle, fading to nothing around it.
        const Box rim = look.Around(under, radius * 4, radius * 0.25f);
        EXPECT_LT(std::fabs(lit.At(rim.x0, under.y).r - unlit.At(rim.x0, under.y).r), 0.02f);

        // A smash mid-burst: chips of the floor's colour and a flash, and the camera shakes a little.
        engine::SceneObject* parts = r.engine->FindObject("TowerParts");
        ASSERT_TRUE(parts);
        const spindle::FigureManager* top = nullptr;
        for (const auto& child : parts->children())
            if (auto* f = child->GetComponent<spindle::FigureManager>())
                if (!top || f->transform().position().y > top->transform().position().y) top = f;
        ASSERT_TRUE(top);
        const Color floor = top->col1;
        r.Finger(true);
        ASSERT_TRUE(r.RunUntil([&] { return r.game()->smashed() >= 1; }, 2));
        r.Run(0.05);
        r.Finger(false);
        EXPECT_GT(spindle::CameraShakeManager::Instance()->offset().magnitude(), 0.002f);
        std::vector<engine::SceneObject*> bursts;
        for (const auto& child : r.engine->FindObject("Tower")->children())
            if (child->GetComponent<spindle::SmashEffectManager>()) bursts.push_back(child);
        ASSERT_FALSE(bursts.empty());
        auto [burst, calm] = look.Twice("smash", [&](bool away) {
            for (engine::SceneObject* b : bursts) b->SetActive(!away);
        });
        std::tie(ball, radius) = look.Ball();
        const Box near = look.Around(ball, 0.3f, 0.16f);
        // Chips in the floor's colour, lit or shaded, and the flash's light.
        const float floorHue = ToHsv(floor).hue;
        const auto [ownColour, spread] = Difference(burst, calm, near, [&](const Color& c) {
            const auto s = ToHsv(c);
            return (s.sat > 0.15f && s.val > 0.25f && HueGap(s.hue, floorHue) < 22) || Luma(c) > 0.82f;
        });
        EXPECT_GT(spread, 0.01f) << "no burst around the ball";
        EXPECT_GT(ownColour, 0.6f) << "the burst is not in the floor's colour " << floor.ToString();
    }
    {
        // Fire mode: the ball itself burns and leaves a trail of flames up the tower.
        roundtest::Round r(true);
        ASSERT_TRUE(r.renderer);
        Look look{r, dir};
        ASSERT_TRUE(roundtest::BurnDown(r));
        // The display's own cheering (the call of fire, the warm edges) is a piece of its own,
        // kept out of both pictures.
        engine::SceneObject* ui = r.engine->FindObject("GameUi");
        ASSERT_TRUE(ui);
        for (auto& child : ui->children())
            if (child->name() == "FireCall" || child->name() == "WarmTint" || child->name() == "Praise" ||
                child->name() == "ScorePop")
                child->SetActive(false);
        engine::SceneObject* flames = r.engine->FindObject("FireFlames");
        engine::SceneObject* shell = r.look()->fireCover.get();
        ASSERT_TRUE(flames && shell && shell->activeInHierarchy());
        auto [fire, plain] = look.Twice("fire", [&](bool away) {
            flames->SetActive(!away);
            shell->SetActive(!away);
        });
        auto [ball, radius] = look.Ball();
        const float aspect = static_cast<float>(fire.w) / static_cast<float>(fire.h);
        const Box sphere = look.Around(ball, radius * 0.5f, radius * 0.5f * aspect);
        EXPECT_GT(fire.Share(sphere.x0, sphere.y0, sphere.x1, sphere.y1, Fiery), 0.5f)
            << "the ball does not burn";
        EXPECT_LT(plain.Share(sphere.x0, sphere.y0, sphere.x1, sphere.y1, Fiery), 0.2f);
        // The trail: flames over the way the ball came down, above it.
        const Box trail{ball.x - radius, ball.y - radius * aspect * 6, ball.x + radius,
                        ball.y - radius * aspect * 1.5f};
        const float burning = fire.Share(trail.x0, trail.y0, trail.x1, trail.y1, Fiery);
        EXPECT_GT(burning, 0.25f) << "no flame trail";
        EXPECT_GT(burning, 4 * plain.Share(trail.x0, trail.y0, trail.x1, trail.y1, Fiery) + 0.1f);
    }
    {
        // A smashed part flying between the lens and the ball fades out of the way: drawn faded, the
        // ball shows through it in its colour; drawn whole, the part hides it.
        roundtest::Round r(true);
        ASSERT_TRUE(r.renderer);
        Look look{r, dir};
        const spindle::ColorSkinManger palette = Palette();
        r.Play();
        r.Finger(true);
        ASSERT_TRUE(r.RunUntil([&] { return r.game()->smashed() >= 1; }, 2));
        r.Finger(false);
        engine::SceneObject* part = nullptr;
        for (const auto& child : r.engine->FindObject("Tower")->children())
            if (child->layer() == engine::LayerMask::kKilled && child->GetComponent<engine::MeshRenderer>())
                part = child;
        ASSERT_TRUE(part);
        // Held still halfway along the line of sight, the way a flying part crosses it.
        part->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        auto* renderer = part->GetComponent<engine::MeshRenderer>();
        // Its body's middle (the mean of its corners: inside the ring segment, unlike the middle of
        // its bounding box), in the world's axes from its origin.
        Vector3 middle;
        const auto& corners = renderer->mesh()->vertices();
        for (const Vector3& v : corners) middle += part->transform().TransformPoint(v);
        middle = middle / static_cast<float>(corners.size()) - part->transform().position();
        auto inTheWay = [&] {
            const Vector3 eye = engine::Camera::main()->transform().position();
            const Vector3 ball = r.motion()->transform().position() + Vector3(0, 0.15f, 0);
            part->transform().SetPosition(eye + (ball - eye) * 0.5f - middle);
        };
        for (int i = 0; i < 20; ++i) {
            inTheWay();
            r.Frame();
        }
        inTheWay();
        r.renderer->Render();
        EXPECT_LT(renderer->alpha, 0.5f) << "the part in the way does not fade";
        const float faded = renderer->alpha;
        auto [seen, hidden] = look.Twice("shards", [&](bool away) { renderer->alpha = away ? 1 : faded; });
        auto [ball, radius] = look.Ball();
        const Box sphere = look.Around(ball, radius * 0.5f, radius * 0.5f * seen.w / seen.h);
        const auto ballColour = HueOf(palette.col4, 18);
        EXPECT_LT(hidden.Share(sphere.x0, sphere.y0, sphere.x1, sphere.y1, ballColour), 0.3f)
            << "the part is not in the way";
        EXPECT_GT(seen.Share(sphere.x0, sphere.y0, sphere.x1, sphere.y1, ballColour), 0.5f)
            << "the ball does not show through the faded part";
    }
    {
        // The crash's first moments: a white flash over everything, and the world's picture held
        // still for a blink while the game's time (and the shatter) runs on underneath.
        roundtest::Round r(true);
        ASSERT_TRUE(r.renderer);
        Look look{r, dir};
        r.Play();
        r.Run(0.3);
        r.motion()->SphereKill();
        r.Frame();
        ASSERT_TRUE(r.renderer->holdingWorld());
        engine::SceneObject* flash = r.engine->FindObject("CrashFlash");
        engine::SceneObject* overlay = r.engine->FindObject("LoadingOverlay");
        ASSERT_TRUE(flash && overlay && flash->activeSelf());
        auto [flashed, plain] = look.Twice("crash-flash", [&](bool away) { flash->SetActive(!away); });
        const Box all{0, 0, 1, 1};
        // Most of the way to white, everywhere.
        const float before = Mean(plain, all, Luma);
        EXPECT_GT(Mean(flashed, all, Luma) - before, 0.5f * (1 - before)) << "no flash";
        // The world alone, without the display's layers over it: at the crash, a few frames on
        // (still held), and those frames' own world once the hold is let go.
        auto world = [&](const std::string& name) {
            const bool f = flash->activeSelf(), o = overlay->activeSelf();
            flash->SetActive(false);
            overlay->SetActive(false);
            r.renderer->Render();
            const std::string path = look.dir + "/" + name + ".png";
            EXPECT_TRUE(r.renderer->Screenshot(path));
            flash->SetActive(f);
            overlay->SetActive(o);
            return Picture(path);
        };
        const Picture atCrash = world("crash-held-0");
        const double crashTime = r.engine->clock().time;
        for (int i = 0; i < 3; ++i) r.Frame();
        ASSERT_TRUE(r.renderer->holdingWorld());
        EXPECT_GT(r.engine->clock().time, crashTime + 0.04);
        const Picture held = world("crash-held-3");
        r.renderer->HoldWorld(0);
        const Picture live = world("crash-live-3");
        auto [ball, radius] = look.Ball();
        const Box around = look.Around(ball, 0.15f, 0.1f);
        EXPECT_LT(held.Changed(atCrash, 0, 0, 1, 1), 0.002f) << "the world's picture does not hold";
        EXPECT_GT(live.Changed(atCrash, around.x0, around.y0, around.x1, around.y1), 0.01f)
            << "the shatter stood still under the hold";
    }
    {
        // The crash: the overlay darkens the screen from its edges, the shatter in view in the middle,
        // and shows no spinner.
        roundtest::Round r(true);
        ASSERT_TRUE(r.renderer);
        Look look{r, dir};
        const spindle::ColorSkinManger palette = Palette();
        r.Play();
        r.Run(0.3);
        // Whatever the tower's walls: the ball dies as on a wall.
        r.motion()->SphereKill();
        r.Run(0.15);
        auto [ball, radius] = look.Ball();
        engine::SceneObject* overlay = r.engine->FindObject("LoadingOverlay");
        ASSERT_TRUE(overlay);
        // Over a crash the overlay is drama, not loading: no spinner, and edges that darken.
        ASSERT_TRUE(overlay->activeSelf());
        EXPECT_FALSE(overlay->Find("GateLook")->activeSelf()) << "a spinner over the crash reads as loading";
        EXPECT_TRUE(overlay->Find("Darkening")->activeSelf());
        auto [veiled, open] = look.Twice("crash", [&](bool away) { overlay->SetActive(!away); });
        const Box all{0, 0, 1, 1}, edge{0, 0, 0.08f, 1};
        const float kept = Mean(veiled, all, Luma) / std::max(0.01f, Mean(open, all, Luma));
        EXPECT_LT(kept, 0.95f) << "the crash does not darken the screen";
        const float keptAtEdge = Mean(veiled, edge, Luma) / std::max(0.01f, Mean(open, edge, Luma));
        EXPECT_LT(keptAtEdge, kept) << "the darkening is not strongest at the edges";
        const Box shatter = look.Around(ball, 0.12f, 0.08f);
        EXPECT_GT(veiled.Share(shatter.x0, shatter.y0, shatter.x1, shatter.y1, HueOf(palette.col4, 18)),
                  0.02f)
            << "the shatter is hidden";
        EXPECT_GT(Mean(veiled, shatter, Luma) / std::max(0.01f, Mean(open, shatter, Luma)), 0.6f);
    }
}

// A rectangle of the 1080x1920 canvas (bottom-left origin) as a box of the picture.
Box BoxOf(const engine::Rect& r) {
    constexpr float kW = engine::UiDrawList::kCanvasWidth, kH = engine::UiDrawList::kCanvasHeight;
    return {r.x / kW, (kH - r.yMax()) / kH, r.xMax() / kW, (kH - r.y) / kH};
}
engine::Rect CanvasRectOf(engine::SceneObject* o) {
    return o->GetComponent<engine::RectTransform>()->canvasRect();
}
bool Light(const Color& c) {
    return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
}

TEST(RoundLookWorker, DrawsTheDisplaysAndThePagesMomentsWhereTheyStand) {
    const char* dir = std::getenv(kDirVariable);
    if (!dir) GTEST_SKIP() << "runs under RoundLook only";
    roundtest::Round r(true);
    ASSERT_TRUE(r.renderer);
    Look look{r, dir};

    // A first launch: once play starts, the hand and "Hold to smash!" under the ball, and nothing
    // else of the picture is theirs.
    r.Play();
    r.Run(0.3);  // the menu's fading picture gone
    engine::SceneObject* hint = r.engine->FindObject("HoldHint");
    ASSERT_TRUE(hint && hint->activeSelf());
    auto [taught, bare] = look.Twice("hint", [&](bool away) { hint->SetActive(!away); });
    const Box where = BoxOf(CanvasRectOf(hint));
    const float inside = taught.Changed(bare, where.x0, where.y0, where.x1, where.y1);
    const float area = (where.x1 - where.x0) * (where.y1 - where.y0);
    EXPECT_GT(inside, 0.04f) << "no hint";
    EXPECT_LT((taught.Changed(bare, 0, 0, 1, 1) - inside * area) / (1 - area), 0.001f) << "the hint spills";
    const Box hand = BoxOf(CanvasRectOf(hint->Find("Hand")));
    EXPECT_GT(taught.Share(hand.x0, hand.y0, hand.x1, hand.y1, Light), 0.2f) << "no white hand";
    const Box words = BoxOf(CanvasRectOf(hint->Find("HintText")));
    EXPECT_GT(taught.Share(words.x0, words.y0, words.x1, words.y1, Light), 0.02f);
    EXPECT_GT(
        taught.Share(words.x0, words.y0, words.x1, words.y1, [](const Color& c) { return Luma(c) < 0.3f; }),
        0.02f)
        << "the caption has no dark outline";

    // Held down in fire mode that never drains, the ball burns through to the finish ring.
    roundtest::QuickFire(r, 0);
    r.Finger(true);
    ASSERT_TRUE(r.RunUntil([&] { return r.game()->finished(); }, 10));
    r.Finger(false);
    ASSERT_GT(r.game()->cntStar, 0) << "no stars: no coins will fly";

    // The level-complete page a frame into its opening: drawn smaller about the screen's middle
    // and faint, where without its transition it stands whole.
    engine::SceneObject* win = r.engine->FindObject("GameWin");
    ASSERT_TRUE(win && win->activeSelf());
    auto* growth = win->GetComponent<engine::PageTransition>();
    ASSERT_TRUE(growth);
    const engine::Rect card = CanvasRectOf(win->Find("Card"));
    // A strip just inside the left edge of the card's white face (its picture has a 40-unit shadow).
    const Box edge = BoxOf({card.x + 50, card.y + card.height * 0.3f, 30, card.height * 0.4f});
    auto [opening, whole] = look.Twice("win-opening", [&](bool away) { growth->SetEnabled(!away); });
    EXPECT_GT(whole.Share(edge.x0, edge.y0, edge.x1, edge.y1, Light), 0.8f);
    EXPECT_LT(opening.Share(edge.x0, edge.y0, edge.x1, edge.y1, Light), 0.3f) << "the page does not grow in";

    // A blink later the finish ring bursts with light where the ball landed.
    r.Run(0.1);
    engine::SceneObject* burst = r.engine->FindObject("Celebrate3");
    ASSERT_TRUE(burst);
    auto [bursting, still] = look.Twice("win-burst", [&](bool away) { burst->SetActive(!away); });
    const Box ring = look.Around(OnPicture(burst->transform().position()), 0.3f, 0.15f);
    int lit = 0, changed = 0;
    for (int y = static_cast<int>(ring.y0 * bursting.h); y < static_cast<int>(ring.y1 * bursting.h); ++y)
        for (int x = static_cast<int>(ring.x0 * bursting.w); x < static_cast<int>(ring.x1 * bursting.w);
             ++x) {
            const size_t i =
                static_cast<size_t>(y) * static_cast<size_t>(bursting.w) + static_cast<size_t>(x);
            const float gain = Luma(bursting.px[i]) - Luma(still.px[i]);
            changed += std::fabs(gain) > 0.1f ? 1 : 0;
            lit += gain > 0.1f ? 1 : 0;
        }
    const float box = (ring.x1 - ring.x0) * bursting.w * (ring.y1 - ring.y0) * bursting.h;
    EXPECT_GT(changed / box, 0.01f) << "no burst at the finish ring";
    EXPECT_GT(lit, changed * 0.8f) << "the burst does not light the ring";

    // The won coins on their way to the coin pill: gold, and nothing else of the picture changes.
    r.Run(0.75);
    engine::SceneObject* flight = r.engine->FindObject("CoinFlight");
    ASSERT_TRUE(flight);
    auto [flying, landed] = look.Twice("win-coins", [&](bool away) { flight->SetActive(!away); });
    // (Below the coin pill, where the pill's counting copy stands over the page's own.)
    const auto [gold, coins] = Difference(flying, landed, {0, 0.1f, 1, 1}, [](const Color& c) {
        const auto s = ToHsv(c);
        return (s.sat > 0.45f && s.hue >= 25 && s.hue <= 60) || Luma(c) < 0.35f;  // the coin and its ink
    });
    EXPECT_GT(coins, 0.002f) << "no coins in the air";
    EXPECT_GT(gold, 0.6f) << "what flies is not coins";

    // Confetti over the card: bright paper of many colours across the screen's width.
    r.Run(0.5);
    engine::SceneObject* confetti = r.engine->FindObject("Confetti");
    ASSERT_TRUE(confetti);
    auto [party, calm] = look.Twice("win-confetti", [&](bool away) { confetti->SetActive(!away); });
    auto saturated = [](const Color& c) { return ToHsv(c).sat > 0.4f && ToHsv(c).val > 0.4f; };
    const auto [paper, left] = Difference(party, calm, {0, 0, 0.5f, 1}, saturated);
    const auto [paperToo, right] = Difference(party, calm, {0.5f, 0, 1, 1}, saturated);
    EXPECT_GT(left, 0.002f) << "no confetti on the left";
    EXPECT_GT(right, 0.002f) << "no confetti on the right";
    EXPECT_GT(std::min(paper, paperToo), 0.7f) << "the confetti is not bright paper";
}

TEST(RoundLook, TheShadowTheSmashTheFireAndTheCrashShowWhereTheBallIs) {
    const std::string xvfb = testsupport::FindXvfbRun();
    if (xvfb.empty()) GTEST_SKIP() << "xvfb-run is not installed";
    testsupport::TempDir dir;
    auto r = testsupport::RunWorkerUnderXvfb(xvfb, "RoundLookWorker.DrawsEachPiece*", kDirVariable,
                                             dir.path().string());
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    ASSERT_NE(r.out.find("[  PASSED  ] 1 test"), std::string::npos) << r.out;
}

TEST(RoundLook, TheHoldHintTheWinsCelebrationAndAPageGrowingInShowWhereTheyStand) {
    const std::string xvfb = testsupport::FindXvfbRun();
    if (xvfb.empty()) GTEST_SKIP() << "xvfb-run is not installed";
    testsupport::TempDir dir;
    auto r = testsupport::RunWorkerUnderXvfb(xvfb, "RoundLookWorker.DrawsTheDisplays*", kDirVariable,
                                             dir.path().string());
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    ASSERT_NE(r.out.find("[  PASSED  ] 1 test"), std::string::npos) << r.out;
}

}  // namespace
