#pragma once
// The interface system: owns the queue of input events and the input state of the frame, routes
// presses to widgets or the play area, lays out and hit-tests the canvases, and builds the frame's
// interface geometry for the renderer. It needs no renderer: layout, hit testing and the draw list
// are plain code, so headless runs and tests use all of it.
//
// Routing: a press lands on the top-most active raycast target whose rectangle holds the point
// (canvases by sorting order, then hierarchy order; in a canvas, later objects over earlier ones
// and children over parents; nothing outside a RectMask above it) and goes to the nearest button
// or scroll bar at or above that object; a raycast target with neither still takes the press, so
// a full-screen page blocks what is under it. A press that hits nothing is a press on the play
// area. A button clicks when the press that began on it is released over it, unless the finger
// moved far enough to drag the scrolling view it is in. The wheel scrolls the view under the pointer.
//
// The play area: a finger reaches it when it goes down there while nothing covers it. The pointer
// is covered where a widget takes its press; every finger (the pointer, Space, a script's press)
// is covered while a PlayAreaCover is up (a full-screen advert, or what the game marks: its pages
// over the round). A finger that went down under a cover is held back until it is lifted: neither
// its press nor its lift reaches the play area, even when the cover goes first.

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class Button;
class Canvas;
class PageTransition;
class Graphic;
class PlayArea;
class PlayAreaCover;
class ScrollRect;
class Scrollbar;

class UiSystem final : public EngineSystem {
public:
    UiSystem();
    ~UiSystem() override;

    // The current engine's interface system, made on first use.
    static UiSystem& Get();

    // Applied in the next input step, in order.
    void Queue(const InputEvent& e);
    // Told of every event as it is queued, whoever queues it (a recording of the session).
    std::function<void(const InputEvent&)> onQueued;
    // Told of every button a press clicks, after the button's own handlers (the press's sound).
    std::function<void(SceneObject&)> onClick;

    // ---- input state of this frame
    bool GetKey(KeyCode k) const { return Flag(keys_, k); }
    bool GetKeyDown(KeyCode k) const { return Flag(keysDown_, k); }
    bool GetKeyUp(KeyCode k) const { return Flag(keysUp_, k); }
    bool primaryHeld() const { return primaryHeld_; }
    bool primaryDown() const { return primaryDown_; }
    bool primaryUp() const { return primaryUp_; }
    Vector2 pointerPosition() const { return pointer_; }
    // A finger is down on the play area (one held back by a cover does not count).
    bool playAreaPressed() const { return fingers_ != 0; }
    // A cover is up: a finger that goes down now does not reach the play area.
    bool playAreaCovered() const;

    // ---- the canvases as they stand now
    // The object a press at this point lands on, or none when it reaches the play area.
    SceneObject* Raycast(Vector2 canvasPoint);
    struct Widget {
        SceneObject* object;
        Rect canvasRect;
    };
    // The top-most active widget (an object with a graphic, a button or a scroll bar) of that name,
    // or of a path "A/B": an object B with an ancestor A. Its rectangle is the part a mask leaves
    // visible.
    std::optional<Widget> FindWidget(std::string_view path);
    // What brings `o`, an object inside a scrolling view, wholly into that view (the nearest one
    // above it): a scroll of the wheel over the view. None when it is in view already, or in no
    // view. Scripts click such an object after it, as a player scrolls to a control before pressing.
    std::optional<InputEvent> ScrollToShow(SceneObject& o);
    // Appends the interface geometry of all active canvases, in drawing order. The renderer calls
    // it through the overlay this system hands it, when it draws (or counts) a frame.
    void BuildDrawList(UiDrawList& out);
    // Drawn over every canvas whenever the interface is drawn: what the device itself puts on the
    // screen (its toast). Takes no presses.
    void SetTopLayer(std::function<void(UiDrawList&)> draw) { topLayer_ = std::move(draw); }

    // ---- engine hooks
    // Applies the queued events (and hands the renderer its overlay once there is one).
    void Input() override;
    void Render() override;

    void Register(Canvas* c);
    void Unregister(Canvas* c);
    void Register(PlayArea* p);
    void Unregister(PlayArea* p);
    void Register(PageTransition* t);
    void Unregister(PageTransition* t);
    // Snapshots of closed pages still fading out (for tests and the frame figures).
    int fadingSnapshots() const { return static_cast<int>(snapshots_.size()); }
    void Register(PlayAreaCover* c);
    void Unregister(PlayAreaCover* c);

private:
    struct Entry {
        SceneObject* object;
        UiFrame frame;
        Rect canvasRect;
        Rect clip;  // what masks above leave visible
        bool clipped;
        uint32_t firstGraphic, graphicCount;
        Button* button;
        Scrollbar* scrollbar;
    };
    enum Finger : unsigned { kPointerFinger = 1, kKeyFinger = 2, kScriptFinger = 4 };

    static bool Flag(const std::vector<bool>& v, KeyCode k) {
        size_t i = static_cast<size_t>(k);
        return i < v.size() && v[i];
    }
    void Collect();
    void Visit(SceneObject& o, const UiFrame& parent, const Rect& clip, bool clipped, bool root);
    const Entry* HitEntry(Vector2 p);
    void Apply(const InputEvent& e);
    void PointerDown(Vector2 p);
    void PointerMove(Vector2 p);
    void PointerUp(Vector2 p);
    void ScrollAt(Vector2 p, Vector2 delta);
    void SetKey(KeyCode k, bool down);
    void SetFinger(Finger f, bool down);
    void RefreshPrimary();
    void EnsureOverlay();
    // Notes pages that came and went since the last frame: an opening's start, a closing's snapshot.
    void TrackTransitions();
    void TakeSnapshot(SceneObject& page, float seconds);
    // An entry's graphics into `out`, cut by the masks above it; with the buttons' tints when `tinted`.
    void DrawEntry(UiDrawList& out, const Entry& e, bool tinted);
    // Grows the opening pages' drawing into place (their entries' vertices, as drawn into `out`).
    void ApplyOpenings(UiDrawList& out);

    std::vector<InputEvent> queue_;
    std::vector<bool> keys_, keysDown_, keysUp_;
    bool pointerHeld_ = false;
    bool pointerOnPlayArea_ = false;
    Vector2 pointer_{540, 960};
    unsigned fingers_ = 0;   // down on the play area
    unsigned heldBack_ = 0;  // went down under a cover, not yet lifted
    bool primaryHeld_ = false, primaryDown_ = false, primaryUp_ = false;
    Ref<Button> pressedButton_;
    Ref<Scrollbar> dragged_;
    Ref<ScrollRect> scroll_;  // the scrolling view the press began in
    bool scrolling_ = false;
    Vector2 pressPoint_;

    // A page opening this frame: the entries of its subtree and, once drawn, its vertices.
    struct Opening {
        uint32_t firstEntry, endEntry;
        float progress, scaleFrom;
    };
    struct Snapshot {
        UiDrawList list;
        double closedAt;
        float seconds;
    };
    std::vector<Ref<PageTransition>> transitions_;
    std::vector<Opening> openings_;
    std::vector<std::pair<uint32_t, uint32_t>> entryVertices_;
    std::vector<Snapshot> snapshots_;
    bool visitInactive_ = false;  // Visit walks children that are switched on, under an inactive page

    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<PlayArea>> playAreas_;
    std::vector<Ref<PlayAreaCover>> covers_;
    std::vector<Entry> entries_;
    std::vector<Graphic*> graphics_;
    std::unordered_map<Graphic*, Color> tints_;
    UiDrawList scratch_;
    std::function<void(UiDrawList&)> topLayer_;

    // The renderer's overlay callback holds this weakly: it never reaches a destroyed system.
    std::shared_ptr<UiSystem*> self_;
    const void* overlayOwner_ = nullptr;
};

}  // namespace engine
