#pragma once
// Clips everything under its object to the object's rectangle: what lies outside is neither drawn
// nor pressed. A scrolling list's viewport carries one, so entries scrolled away stay hidden.

#include "platform/ui/UiBehaviour.h"

namespace engine {

class RectMask final : public ComponentT<RectMask, UiBehaviour> {
public:
    Kind uiKind() const override { return Kind::Mask; }
};

}  // namespace engine
