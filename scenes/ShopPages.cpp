#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "gameplay/BallManager.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/Art.h"
#include "scenes/MetaArt.h"
#include "scenes/MetaPages.h"
#include "scenes/PageKit.h"
#include "screens/ShopItem.h"
#include "screens/ShopPageManager.h"

namespace spindle {

using namespace pagekit;

namespace {

constexpr int kCells = 15;          // achievement cells 0 to 14
const Vector2 kCoinCard{212, 300};  // a coin skin's card
const Vector2 kCell{178, 218};      // an achievement cell
const Vector2 kButton{184, 92};     // a coin skin's buy or select button

// The ball of the scene being built (its components are not yet started, so not yet the instance).
const BallManager* SceneBall() {
    const auto balls = engine::Engine::Current().FindComponents<BallManager>(true);
    return balls.empty() ? nullptr : balls.front();
}

// The picture of skin i: the plain ball and the ball's painted skins from the ball's own materials,
// the mystery ball for skins still to come.
std::vector<std::shared_ptr<engine::Sprite>> SkinPictures(int count, float size) {
    std::vector<std::shared_ptr<engine::Sprite>> out;
    const BallManager* ball = SceneBall();
    std::vector<engine::SceneObject*> models;
    if (ball) {
        if (!ball->sphereBallObject.empty()) models.push_back(ball->sphereBallObject.front().get());
        for (const auto& o : ball->objectsBall) models.push_back(o.get());
    }
    std::shared_ptr<engine::Sprite> mystery;
    for (int i = 0; i < count; ++i) {
        const engine::SceneObject* model =
            static_cast<size_t>(i) < models.size() ? models[static_cast<size_t>(i)] : nullptr;
        const auto* renderer = model ? model->GetComponent<engine::MeshRenderer>() : nullptr;
        const auto material = renderer ? renderer->sharedMaterial() : nullptr;
        if (material) {
            out.push_back(metaart::BallThumb(*material, size));
        } else {
            if (!mystery) mystery = metaart::MysteryBall(size);
            out.push_back(mystery);
        }
    }
    return out;
}

// A section title on the card: a pill with its caption.
Image* SectionTitle(const std::string& name, SceneObject* parent, const std::string& caption, float y,
                    const Color& tint) {
    Image* pill = Picture(name, parent, art::Pill(520, 80), kCentre, {520, 80}, {0, y}, tint);
    Label("Caption", pill->sceneObject(), caption, 40, FontStyle::Bold, Color::white(), kCentre, {500, 70},
          {0, 2});
    return pill;
}

void CoinSkin(ShopPageManager* shop, SceneObject* list, int i, Vector2 at,
              const std::shared_ptr<engine::Sprite>& picture) {
    SceneObject* card = Node("CoinSkin" + std::to_string(i), list, kCentre, kCoinCard, at);
    AddImage(card, metaart::Tile(kCoinCard), Color(0.96f, 0.95f, 1, 1));
    Picture("Ball", card, picture, kCentre, {150, 150}, {0, 52});

    Buttons buy =
        MakeButton("BuySkin" + std::to_string(i), card, kCentre, kButton, {0, -92}, shop->buyBtnSprite);
    buy.button->onClick.Add(shop, [i](ShopPageManager& s, SceneObject*) { s.Available(i); });
    Image* coin = Picture("Coin", buy.object, art::Coin(), kCentre, {48, 48}, {-50, 5});
    const int price = static_cast<size_t>(i) < shop->price.size() ? shop->price[static_cast<size_t>(i)] : 0;
    Text* cost = Label("Price", buy.object, std::to_string(price), 40, FontStyle::Bold, Color::white(),
                       kCentre, {110, 60}, {24, 5});
    Text* select = Label("Select", buy.object, "SELECT", 36, FontStyle::Bold, Color::white(), kCentre,
                         {170, 60}, {0, 5});
    select->sceneObject()->SetActive(false);
    Image* tick = Picture("Tick", card, metaart::Tick(84), kCentre, {84, 84}, {0, -92});
    tick->sceneObject()->SetActive(false);

    ShopObject o;
    o.tickImg = tick->sceneObject();
    o.btnImg = buy.object->GetComponent<Image>();
    o.coinImg = coin->sceneObject();
    o.coinPrice = cost->sceneObject();
    o.selectTxt = select->sceneObject();
    shop->shopObjects.push_back(o);
    shop->buyBall.emplace_back(buy.object);
    shop->priceHide.emplace_back(cost->sceneObject());
}

void AchievementCell(ShopPageManager* shop, SceneObject* cells, int i, Vector2 at,
                     const std::shared_ptr<engine::Sprite>& picture) {
    Buttons b = MakeButton("SkinCell" + std::to_string(i), cells, kCentre, kCell, at, metaart::Tile(kCell));
    b.button->onClick.Add(shop, [i](ShopPageManager& s, SceneObject*) { s.OnClickItem(i); });
    auto* item = b.object->AddComponent<ShopItem>();

    Picture("Ball", b.object, picture, kCentre, {92, 92}, {0, 58});

    SceneObject* open = Node("Available", b.object, kCentre, {44, 44}, {58, 86});
    AddImage(open, metaart::Tick(44));
    SceneObject* locked = Node("UnAvailable", b.object, kCentre, {54, 54}, {0, 58});
    AddImage(locked, metaart::Padlock(54));
    SceneObject* progress = Node("Progress", b.object, kCentre, {140, 18}, {0, -88});
    Picture("Track", progress, pageart::Bar({140, 18}), kCentre, {140, 18}, {0, 0},
            Color(0.82f, 0.78f, 0.93f, 1));
    Image* fill = Picture("Fill", progress, pageart::Bar({140, 18}), kCentre, {140, 18}, {0, 0},
                          Color(0.45f, 0.32f, 0.95f, 1));
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->SetFillAmount(0);

    Text* caption =
        Label("Caption", b.object, "", 18, FontStyle::Bold, kMuted, kCentre, {166, 100}, {0, -26});
    caption->wrap = true;
    item->available = open;
    item->unAvailable = locked;
    item->proccess = progress;
    item->procImg = fill;
    item->caption = caption;
    // The badge of the skin the ball wears.
    Image* worn = Picture("InUse", b.object, art::Pill(120, 40), kCentre, {120, 40}, {0, 96},
                          Color(0.25f, 0.78f, 0.42f, 1));
    Label("Caption", worn->sceneObject(), "IN USE", 24, FontStyle::Bold, Color::white(), kCentre, {120, 36},
          {0, 1});
    worn->sceneObject()->SetActive(false);
    item->inUse = worn->sceneObject();
    item->SelectedSet(false);
}

SceneObject* BuildCongrats(ShopPageManager* shop, SceneObject* page) {
    SceneObject* panel = FullNode("ShopCongrats", page);
    Dim(panel, 0.6f);
    Card(panel, {0, -20}, {860, 760}, "CONGRATS!", pageart::Orange());
    shop->congratesBall =
        Picture("Ball", panel, shop->ballSprites.empty() ? nullptr : shop->ballSprites.front(), kCentre,
                {300, 300}, {0, 140});
    Label("Caption", panel, "New ball unlocked!", 54, FontStyle::Bold, kInk, kCentre, {700, 80}, {0, -80});
    Label("Hint", panel, "Select it in the shop to play with it.", 34, FontStyle::Normal, kMuted, kCentre,
          {700, 60}, {0, -150});
    Text* decline = Label("NoThanksButton", panel, "No, thanks", 46, FontStyle::Bold, kMuted, kCentre,
                          {420, 90}, {0, -285});
    decline->raycastTarget = true;
    decline->sceneObject()->AddComponent<engine::Button>()->onClick.Add(shop,
                                                                        &ShopPageManager::CongtratsNoThanks);
    decline->sceneObject()->SetActive(false);
    shop->noThanksBtn = decline->sceneObject();
    panel->SetActive(false);
    return panel;
}

}  // namespace

ShopPageManager* BuildShopPage(SceneObject* canvas, const std::vector<int>& prices) {
    SceneObject* page = Page("Shop", canvas, false);
    auto* shop = page->AddComponent<ShopPageManager>();
    // A coin skin needs a model on the ball: prices beyond the ball's skins sell nothing.
    const BallManager* ball = SceneBall();
    const size_t models = ball ? ball->objectsBall.size() + 1 : 1;
    shop->price.assign(prices.begin(),
                       prices.begin() + static_cast<std::ptrdiff_t>(std::min(prices.size(), models)));
    Dim(page, 0.55f);
    shop->CoinTxt = CoinPill(page);
    Buttons close = CloseButton(page, {438, 850});
    close.button->onClick.Add(shop, &ShopPageManager::CloseBtnClick);

    Card(page, {0, -100}, {980, 1540}, "SHOP", pageart::Purple());
    shop->buyBtnSprite = ButtonFace(kButton, pageart::Green());
    shop->selectBtnSprite = ButtonFace(kButton, pageart::Blue());
    shop->ballSprites = SkinPictures(std::max<int>(kCells, static_cast<int>(shop->price.size())), 150);

    // The coin skins, four to a row.
    SceneObject* list = FullNode("Balls", page);
    shop->BallScrollView = list;
    const Color pale{0.7f, 0.62f, 0.95f, 1};
    shop->ballTitle = SectionTitle("BallsTitle", list, "BALLS", 560, pale);
    shop->ballTitleOnSprite = shop->ballTitle->sprite;
    for (int i = 0; i < static_cast<int>(shop->price.size()); ++i)
        CoinSkin(shop, list, i,
                 {-348.0f + 232.0f * static_cast<float>(i % 4), 380.0f - 305.0f * static_cast<float>(i / 4)},
                 shop->ballSprites[static_cast<size_t>(i)]);

    // The achievement skins, five to a row.
    SectionTitle("AchievementsTitle", list, "ACHIEVEMENTS", -124, Color(0.98f, 0.62f, 0.3f, 1));
    SceneObject* cells = FullNode("SkinContent", list);
    shop->skinContent = cells;
    for (int i = 0; i < kCells; ++i)
        AchievementCell(
            shop, cells, i,
            {-376.0f + 188.0f * static_cast<float>(i % 5), -272.0f - 226.0f * static_cast<float>(i / 5)},
            shop->ballSprites[static_cast<size_t>(i)]);

    shop->CongratsPage = BuildCongrats(shop, page);
    return shop;
}

}  // namespace spindle
