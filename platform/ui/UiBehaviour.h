#pragma once
// Base of the interface's components, so the interface system can sort an object's components in
// one pass over them when it lays out, draws and hit-tests the canvas.

#include "platform/core/Component.h"

namespace engine {

class UiBehaviour : public Component {
public:
    enum class Kind { Layout, Canvas, Graphic, Button, Scrollbar, ScrollRect, Mask, Transition };
    virtual Kind uiKind() const = 0;
};

}  // namespace engine
