#include "scenes/ShopPages.h"

#include <algorithm>
#include <cstddef>
#include <future>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "art/Art.h"
#include "art/ArtCache.h"
#include "art/MetaArt.h"
#include "gameplay/BallManager.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "scenes/PageKit.h"
#include "screens/ShopItem.h"
#include "screens/ShopPageManager.h"

namespace spindle {

using namespace pagekit;
// Pictures are painted when a page first shows them and kept in the build cache between runs.
using artcache::Art;

namespace {

constexpr int kCells = 15;       // achievement cells 0 to 14
constexpr int kCellColumns = 3;  // achievement cells to a row
// An achievement cell: its ball picture large enough to read on a phone, and room under it for
// five lines of caption at a size that reads too. Five rows do not fit on the card: they scroll.
const Vector2 kCell{292, 448};
constexpr float kCellBall = 192;   // the ball's picture in a cell
constexpr float kCellMargin = 16;  // round a cell's contents
constexpr int kCellCaption = 32;   // the caption's letters
constexpr float kScrollbar = 14;   // the achievements' scroll bar, at the list's right edge
const Vector2 kTab{440, 100};      // a tab button
constexpr float kTabsY = 478;      // the tabs' row, under the ribbon and the close button
constexpr float kListTop = 412;    // the lists below the tabs, down to the card's foot
constexpr float kListFoot = -782;
// The card: from under the coin pill down to just over the advert banner's strip (150 high at most)
// at the foot of the screen, so the banner never hides the last row.
constexpr float kCardTop = 670, kCardFoot = -800;
constexpr float kListWidth = 940;
constexpr float kGap = 16;  // between cards and cells

// Each ball's name, by skin index: the plain ball, then the painted skins in shop order.
const char* const kBallNames[] = {"Classic", "Candy",      "Beach", "Eight Ball", "Chrome", "Football",
                                  "Planet",  "Watermelon", "Hoops", "Tennis",     "Earth",  "Lava"};
std::string BallName(int i) {
    return i >= 0 && static_cast<size_t>(i) < std::size(kBallNames) ? kBallNames[i] : "Mystery";
}

// The ball of the scene being built (its components are not yet started, so not yet the instance).
const BallManager* SceneBall() {
    const auto balls = engine::Engine::Current().FindComponents<BallManager>(true);
    return balls.empty() ? nullptr : balls.front();
}

// The picture of skin i: the plain ball and the ball's painted skins from the ball's own materials,
// the mystery ball for skins still to come. Pictures are painted when the shop first shows them and
// kept in the build cache between runs.
std::vector<std::shared_ptr<engine::Sprite>> SkinPictures(int count, float size) {
    std::vector<std::shared_ptr<engine::Sprite>> out;
    const BallManager* ball = SceneBall();
    std::vector<engine::SceneObject*> models;
    if (ball) {
        if (!ball->sphereBallObject.empty()) models.push_back(ball->sphereBallObject.front().get());
        for (const auto& o : ball->objectsBall) models.push_back(o.get());
    }
    // Each thumbnail is a lit sphere painted pixel by pixel from its skin's picture; they do not depend
    // on one another, so the first one the shop shows paints them all side by side.
    struct Thumbs {
        std::vector<std::shared_ptr<engine::Material>> materials;
        std::vector<std::shared_ptr<engine::Sprite>> painted;
    };
    auto thumbs = std::make_shared<Thumbs>();
    for (int i = 0; i < count; ++i) {
        const engine::SceneObject* model =
            static_cast<size_t>(i) < models.size() ? models[static_cast<size_t>(i)] : nullptr;
        const auto* renderer = model ? model->GetComponent<engine::MeshRenderer>() : nullptr;
        thumbs->materials.push_back(renderer ? renderer->sharedMaterial() : nullptr);
    }
    auto paint = [thumbs, size](size_t i) {
        if (thumbs->painted.empty()) {
            std::vector<std::future<std::shared_ptr<engine::Sprite>>> painting;
            for (const auto& material : thumbs->materials) {
                if (!material) {
                    painting.emplace_back();
                    continue;
                }
                if (material->mainTexture()) material->mainTexture()->width();  // made here, not in a worker
                painting.push_back(std::async(
                    std::launch::async, [material, size] { return metaart::BallThumb(*material, size); }));
            }
            for (auto& p : painting) thumbs->painted.push_back(p.valid() ? p.get() : nullptr);
        }
        return thumbs->painted[i];
    };
    std::shared_ptr<engine::Sprite> mystery;
    for (size_t i = 0; i < thumbs->materials.size(); ++i) {
        if (const auto& material = thumbs->materials[i]) {
            const auto& texture = material->mainTexture();
            out.push_back(artcache::Sprite(
                artcache::Key("BallThumb", material->name(), texture ? texture->name() : std::string(),
                              material->color(), size),
                [paint, i] { return paint(i); }));
        } else {
            if (!mystery) mystery = Art("MysteryBall", metaart::MysteryBall, size);
            out.push_back(mystery);
        }
    }
    return out;
}

// A coin skin's card and what it holds, scaled to the room the list leaves each card.
struct CoinCardLayout {
    Vector2 card;
    Vector2 button;
    float scale;
};

// The pictures every card or every cell repeats, painted once for all of them.
struct ShopArt {
    std::shared_ptr<engine::Sprite> card, cardTick, coin;
    std::shared_ptr<engine::Sprite> cell, cellTick, padlock, bar, badge;
};

void CoinSkin(ShopPageManager* shop, SceneObject* list, int i, Vector2 at, const CoinCardLayout& l,
              const ShopArt& art, const std::shared_ptr<engine::Sprite>& picture) {
    const float k = l.scale;
    SceneObject* card = Node("CoinSkin" + std::to_string(i), list, kCentre, l.card, at);
    AddImage(card, art.card, Color(0.96f, 0.95f, 1, 1));
    Image* ball = Picture("Ball", card, picture, kCentre, {200 * k, 200 * k}, {0, 78 * k});
    if (i == 0) shop->plainBallPictures.emplace_back(ball);

    const Vector2 button = l.button;
    const float buttonY = -l.card.y / 2 + 24 * k + button.y / 2;
    // The ball's name, between its picture and its button.
    const float nameY = (78 * k - 100 * k + buttonY + button.y / 2) / 2;
    Label("Name", card, BallName(i), std::max(32, static_cast<int>(38 * k)), FontStyle::Display, kInk,
          kCentre, {l.card.x - 16, 50 * k + 8}, {0, nameY});
    Buttons buy =
        MakeButton("BuySkin" + std::to_string(i), card, kCentre, button, {0, buttonY}, shop->buyBtnSprite);
    buy.button->onClick.Add(shop, [i](ShopPageManager& s, SceneObject*) { s.Available(i); });
    const float lift = button.y * 0.05f;
    const int font = static_cast<int>(46 * k);
    Image* coin = Picture("Coin", buy.object, art.coin, kCentre, {58 * k, 58 * k}, {-62 * k, lift});
    const int price = static_cast<size_t>(i) < shop->price.size() ? shop->price[static_cast<size_t>(i)] : 0;
    Text* cost = Label("Price", buy.object, std::to_string(price), font, FontStyle::Bold, Color::white(),
                       kCentre, {140 * k, button.y * 0.7f}, {32 * k, lift});
    Text* select = Label("Select", buy.object, "SELECT", static_cast<int>(42 * k), FontStyle::Bold,
                         Color::white(), kCentre, {button.x - 20, button.y * 0.7f}, {0, lift});
    select->sceneObject()->SetActive(false);
    Image* tick = Picture("Tick", card, art.cardTick, kCentre, {100 * k, 100 * k}, {0, buttonY});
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

void AchievementCell(ShopPageManager* shop, SceneObject* cells, int i, Vector2 at, const ShopArt& art,
                     const std::shared_ptr<engine::Sprite>& picture) {
    Buttons b = MakeButton("SkinCell" + std::to_string(i), cells, kCentre, kCell, at, art.cell);
    b.button->onClick.Add(shop, [i](ShopPageManager& s, SceneObject*) { s.OnClickItem(i); });
    auto* item = b.object->AddComponent<ShopItem>();

    // From the top: the ball (or the padlock over it) with the tick in the corner, the caption
    // under it, and at the foot the progress bar or, on the skin in use, its badge. Nothing
    // overlaps: the caption has the band between the ball and the bar to itself.
    const float top = kCell.y / 2, ballY = top - kCellMargin - kCellBall / 2;
    Image* ball = Picture("Ball", b.object, picture, kCentre, {kCellBall, kCellBall}, {0, ballY});
    if (i == 0) shop->plainBallPictures.emplace_back(ball);

    SceneObject* open = Node("Available", b.object, kCentre, {60, 60}, {kCell.x / 2 - 40, top - 40});
    AddImage(open, art.cellTick);
    SceneObject* locked = Node("UnAvailable", b.object, kCentre, {112, 112}, {0, ballY});
    AddImage(locked, art.padlock);
    const Vector2 bar{kCell.x - 2 * 26, 20};
    const float barY = kCellMargin + bar.y / 2 - top;
    SceneObject* progress = Node("Progress", b.object, kCentre, bar, {0, barY});
    Picture("Track", progress, art.bar, kCentre, bar, {0, 0}, Color(0.82f, 0.78f, 0.93f, 1));
    Image* fill = Picture("Fill", progress, art.bar, kCentre, bar, {0, 0}, Color(0.45f, 0.32f, 0.95f, 1));
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->SetFillAmount(0);

    // Dark on the white cell, between the ball and the bar: up to five lines of the caption.
    const Vector2 badge{150, 44};
    const float badgeY = kCellMargin + badge.y / 2 - top;
    const float captionTop = ballY - kCellBall / 2 - 6, captionFoot = badgeY + badge.y / 2 + 4;
    Text* caption = Label("Caption", b.object, "", kCellCaption, FontStyle::Bold, kInk, kCentre,
                          {kCell.x - 2 * 10, captionTop - captionFoot}, {0, (captionTop + captionFoot) / 2});
    caption->wrap = true;
    caption->lineSpacing = 0.88f;
    item->available = open;
    item->unAvailable = locked;
    item->proccess = progress;
    item->procImg = fill;
    item->caption = caption;
    // The badge of the skin the ball wears, where the progress bar of a skin still to earn would be.
    Image* worn =
        Picture("InUse", b.object, art.badge, kCentre, badge, {0, badgeY}, Color(0.25f, 0.78f, 0.42f, 1));
    Label("Caption", worn->sceneObject(), "IN USE", 28, FontStyle::Bold, Color::white(), kCentre, {150, 40},
          {0, 1});
    worn->sceneObject()->SetActive(false);
    item->inUse = worn->sceneObject();
    item->SelectedSet(false);
}

// The achievements' list: a viewport over the card's list area that clips its cells and scrolls
// them under a finger's drag or the mouse's wheel, with a slim bar at its right edge showing
// where the view is. It opens at the top.
SceneObject* AchievementsList(ShopPageManager* shop, SceneObject* page, float middle, const ShopArt& art) {
    const Vector2 size{kListWidth, kListTop - kListFoot};
    SceneObject* view = Node("Achievements", page, kCentre, size, {0, middle});
    AddImage(view, nullptr, Color::clear(), true);  // takes the presses between the cells
    view->AddComponent<engine::RectMask>();
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    scroll->vertical = true;

    const int rows = (kCells + kCellColumns - 1) / kCellColumns;
    const float height = static_cast<float>(rows) * kCell.y + static_cast<float>(rows - 1) * kGap;
    SceneObject* cells = Node("SkinContent", view, {0.5f, 1}, {size.x, height}, {0, -height / 2});
    scroll->content = cells->GetComponent<engine::RectTransform>();
    shop->skinContent = cells;
    // The grid at the left of the bar, centred in what the bar leaves.
    const float gridX = -(kScrollbar + kGap) / 2;
    for (int i = 0; i < kCells; ++i) {
        const float x =
            gridX + (static_cast<float>(i % kCellColumns) - (kCellColumns - 1) / 2.0f) * (kCell.x + kGap);
        const float y = height / 2 - kCell.y / 2 - static_cast<float>(i / kCellColumns) * (kCell.y + kGap);
        AchievementCell(shop, cells, i, {x, y}, art, shop->ballSprites[static_cast<size_t>(i)]);
    }

    // The bar: a light track with the handle sized to the share of the list in view.
    const Vector2 track{kScrollbar, size.y - 2 * kGap};
    SceneObject* barObject = Node("Scrollbar", view, {1, 0.5f}, track, {-kScrollbar / 2, 0});
    AddImage(barObject, Art("Bar", pageart::Bar, track), Color(0.82f, 0.78f, 0.93f, 1), true);
    auto* bar = barObject->AddComponent<engine::Scrollbar>();
    bar->direction = engine::Scrollbar::Direction::BottomToTop;
    const float share = std::min(1.0f, size.y / height);
    SceneObject* handle = FullNode("Handle", FullNode("SlidingArea", barObject));
    AddImage(handle, Art("Bar", pageart::Bar, Vector2{track.x, track.y * share}),
             Color(0.45f, 0.32f, 0.95f, 1));
    bar->handleRect = handle->GetComponent<engine::RectTransform>();
    bar->SetSize(share);
    scroll->verticalScrollbar = bar;
    scroll->SetNormalizedPosition({0, 1});
    shop->achievementsScroll = scroll;
    return view;
}

// A tab of the shop's card: a raised button with its caption, lit while its list is shown.
Buttons Tab(const std::string& name, SceneObject* page, const std::string& caption, float x,
            const std::shared_ptr<engine::Sprite>& face) {
    Buttons b = MakeButton(name, page, kCentre, kTab, {x, kTabsY}, face);
    Label("Caption", b.object, caption, 36, FontStyle::Bold, Color::white(), kCentre, {kTab.x - 30, 70},
          {0, kTab.y * 0.05f});
    return b;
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
    // The shop fills the screen: the round behind it recedes further than behind a panel.
    Dim(page, 0.78f);
    shop->CoinTxt = CoinPill(page);
    Buttons close{};
    Card(page, {0, (kCardTop + kCardFoot) / 2}, {980, kCardTop - kCardFoot}, "SHOP", pageart::Purple(),
         &close);
    close.button->onClick.Add(shop, &ShopPageManager::CloseBtnClick);
    shop->ballSprites = SkinPictures(std::max<int>(kCells, static_cast<int>(shop->price.size())), 220);

    // Two tabs: the balls sold for coins, and the balls earned by achievements.
    const Tone resting{{0.72f, 0.68f, 0.84f, 1}, {0.62f, 0.58f, 0.76f, 1}, {0.48f, 0.44f, 0.62f, 1}};
    shop->ballTitleOnSprite = ButtonFace(kTab, pageart::Purple());
    shop->tabRestingSprite = ButtonFace(kTab, resting);
    Buttons balls = Tab("BallsTab", page, "BALLS", -(kTab.x / 2 + kGap / 2), shop->ballTitleOnSprite);
    balls.button->onClick.Add(shop, [](ShopPageManager& s, SceneObject*) { s.BallsMenu(); });
    Buttons earned =
        Tab("AchievementsTab", page, "ACHIEVEMENTS", kTab.x / 2 + kGap / 2, shop->tabRestingSprite);
    earned.button->onClick.Add(shop, [](ShopPageManager& s, SceneObject*) { s.AchievementsMenu(); });
    shop->ballTitle = balls.object->GetComponent<Image>();
    shop->achievementsTitle = earned.object->GetComponent<Image>();

    // The coin skins, three to a row (four when there are more than nine), each row centred, the
    // grid in the middle of the list.
    SceneObject* list = FullNode("Balls", page);
    shop->BallScrollView = list;
    const int count = static_cast<int>(shop->price.size());
    const int columns = count > 9 ? 4 : 3;
    const int rows = std::max(1, (count + columns - 1) / columns);
    const float cardW = std::min(300.0f, (kListWidth - kGap * static_cast<float>(columns - 1)) / columns);
    const float cardH = std::min(
        400.0f, (kListTop - kListFoot - kGap * static_cast<float>(rows - 1)) / static_cast<float>(rows));
    const float scale = std::min(cardW / 300.0f, cardH / 400.0f);
    // Finger-sized even when many skins make the cards small.
    const CoinCardLayout card{{cardW, cardH}, {240 * scale, std::max(96.0f, 110 * scale)}, scale};
    shop->buyBtnSprite = ButtonFace(card.button, pageart::Green());
    shop->selectBtnSprite = ButtonFace(card.button, pageart::Blue());
    const ShopArt art{Art("Tile", metaart::Tile, card.card),
                      Art("Tick", metaart::Tick, 100 * scale),
                      Art("Coin", art::Coin, 96),
                      Art("Tile", metaart::Tile, kCell),
                      Art("Tick", metaart::Tick, 60.0f),
                      Art("Padlock", metaart::Padlock, 112.0f),
                      Art("Bar", pageart::Bar, Vector2{kCell.x - 2 * 26, 20}),
                      Art("Pill", art::Pill, 150, 44)};
    const float middle = (kListTop + kListFoot) / 2;
    for (int i = 0; i < count; ++i) {
        const int row = i / columns, inRow = std::min(columns, count - row * columns);
        const float x =
            (static_cast<float>(i % columns) - static_cast<float>(inRow - 1) / 2) * (cardW + kGap);
        const float y =
            middle + (static_cast<float>(rows - 1) / 2 - static_cast<float>(row)) * (cardH + kGap);
        CoinSkin(shop, list, i, {x, y}, card, art, shop->ballSprites[static_cast<size_t>(i)]);
    }

    // The achievement skins, three to a row; their list shows when its tab is pressed.
    shop->achievementsView = AchievementsList(shop, page, middle, art);
    shop->achievementsView->SetActive(false);

    shop->CongratsPage = BuildCongrats(shop, page);
    return shop;
}

}  // namespace spindle
