#pragma once
// Marks an interface object as a page whose coming and going is animated, as a picture only: the
// page itself switches on and off at once, as its code says. From its first frame shown its
// drawing grows into place (its full-screen layers fade in instead) while its controls already
// take presses where they stand; when it is switched off, a snapshot of its last look fades out
// over it, drawn by the interface system: the snapshot is no object, takes no presses and hides
// nothing from the play area.

#include "platform/ui/UiBehaviour.h"

namespace engine {

class PageTransition final : public ComponentT<PageTransition, UiBehaviour> {
public:
    Kind uiKind() const override { return Kind::Transition; }

    float openSeconds = 0.22f;   // real seconds the drawing takes to grow into place
    float scaleFrom = 0.86f;     // its size at the first frame, about its rectangle's centre
    float closeSeconds = 0.25f;  // real seconds the snapshot of a closed page takes to fade out

    // How far the opening has come at real time `now`, 0 to 1 (1 once it is over, or before the
    // page was ever shown).
    float Opening(double now) const;

    void OnCreate() override;
    void OnDestroy() override;

private:
    friend class UiSystem;
    bool shown_ = false;   // active in the hierarchy at the last look
    double shownAt_ = -1;  // real time it was last switched on
};

}  // namespace engine
