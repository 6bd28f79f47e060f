#pragma once
// What the player's hands do, as game code reads it: keys down, held and released in this frame,
// the primary pointer (the finger: the mouse's left button, the Space key or a script's press) and
// where the pointer is in canvas pixels. Producers (the window loop, scripts) queue InputEvents
// with the interface system, which applies them in the frame's input step.

#include "platform/math/Vector3.h"

namespace engine {

enum class KeyCode { None, Space, Escape, Return, F12, Count };

struct InputEvent {
    enum class Type {
        PointerDown,  // the finger touches at `position` and is routed to a widget or the play area
        PointerMove,
        PointerUp,
        KeyDown,
        KeyUp,
        FingerDown,  // a finger on the play area, whatever covers it (scripts)
        FingerUp,
        // The mouse's wheel over `position`: the scrolling view there moves `delta` canvas pixels
        // toward its content's right (x) and top (y) end.
        Scroll,
    };
    Type type = Type::PointerMove;
    Vector2 position;  // canvas pixels, origin at the bottom left
    KeyCode key = KeyCode::None;
    Vector2 delta;  // a scroll's

    static InputEvent Pointer(Type t, Vector2 p) { return {t, p, KeyCode::None, {}}; }
    static InputEvent Key(Type t, KeyCode k) { return {t, {}, k, {}}; }
    static InputEvent Finger(bool down) {
        return {down ? Type::FingerDown : Type::FingerUp, {}, KeyCode::None, {}};
    }
    static InputEvent Wheel(Vector2 at, Vector2 by) { return {Type::Scroll, at, KeyCode::None, by}; }
};

class Input {
public:
    static bool GetKey(KeyCode key);
    // The key went down (up) in this frame.
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Button 0 is the primary pointer; there are no others.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Canvas pixels, origin at the bottom left.
    static Vector2 mousePosition();
};

}  // namespace engine
