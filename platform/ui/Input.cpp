/*
 * Answers game code's input questions by passing each one on to the shared UiSystem, and keeps no
 * state of its own.
 */
#include "platform/ui/Input.h"

#include "platform/ui/UiSystem.h"

namespace engine {

bool Input::GetKey(KeyCode key) {
    return UiSystem::Get().GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return UiSystem::Get().GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return UiSystem::Get().GetKeyUp(key);
}
// Any button but 0 reads as not held, and the interface system is not asked.
bool Input::GetMouseButton(int button) {
    return button == 0 && UiSystem::Get().primaryHeld();
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && UiSystem::Get().primaryDown();
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && UiSystem::Get().primaryUp();
}
Vector2 Input::mousePosition() {
    return UiSystem::Get().pointerPosition();
}

}  // namespace engine
