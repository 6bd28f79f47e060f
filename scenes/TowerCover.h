#pragma once
// Tells the renderer which parts of the tower only show their outer side: a floor whose floor
// above stands whole has its top covered by it, so its parts on the far side of the axis cannot be
// seen at all. Each frame, before the frame is drawn, every such floor's parts are marked to be
// drawn only while the camera is on their outer side; the top floor, and a floor whose floor above
// was smashed, are shown from every side. What a round does is left as it is: only drawing reads
// the marks.

#include "platform/core/Component.h"

namespace spindle {

class TowerCover : public engine::ComponentT<TowerCover> {
public:
    // On the object whose children are the floors, top first (the tower builder's parts object),
    // under the tower that smashed parts fly from.
    void Update() override;
};

}  // namespace spindle
